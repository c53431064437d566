// A race of ours inside Qt's code: two threads fill one QByteArray without a
// lock, so Qt's writes of its bytes race. The size never changes: the race
// does no harm before it is reported. run_tsan.sh expects
// ThreadSanitizer to report it under the suppressions of tsan.supp; should a
// suppression ever grow to mute whole Qt libraries again, this canary is
// silent and the test fails.

#include <QByteArray>
#include <QThread>
#include <cstdio>

int main()
{
    QByteArray shared(4096, ' ');
    QThread *other = QThread::create([&shared] {
        for (int i = 0; i < 1000; ++i)
            shared.fill('a');
    });
    other->start();
    for (int i = 0; i < 1000; ++i)
        shared.fill('b');
    other->wait();
    delete other;
    std::printf("%d bytes\n", int(shared.size()));
    return 0;
}

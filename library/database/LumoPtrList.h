#pragma once

#include <QList>

#include <utility>

// How a LumoPtrList frees an element it owns. Text elements (char) are
// allocated as arrays (new char[n]) and freed as such; everything else is a
// single object. The size check turns freeing an incomplete type, which
// would silently skip its destructor, into a compile error.
template <class T>
struct LumoPtrListDeleter {
    static void free(T *p)
    {
        static_assert(sizeof(T) > 0, "LumoPtrList needs the complete element type to free it");
        delete p;
    }
};

template <>
struct LumoPtrListDeleter<char> {
    static void free(char *p) { delete[] p; }
};

// A list of record pointers with a read cursor and an owns flag. When the
// list owns its elements, clear() and the destructor free them.
//
// A copy never owns: it shares the pointers of the original (a view), so two
// lists can never free the same records. Moving hands the ownership over.
template <class T>
class LumoPtrList : public QList<T *> {
public:
    LumoPtrList() = default;
    LumoPtrList(const LumoPtrList &other) : QList<T *>(other) {}
    LumoPtrList(LumoPtrList &&other) noexcept
        : QList<T *>(std::move(static_cast<QList<T *> &>(other))), cursor(other.cursor),
          ownsElements(other.ownsElements)
    {
        other.QList<T *>::clear();
        other.cursor = 0;
        other.ownsElements = false;
    }
    LumoPtrList &operator=(const LumoPtrList &other)
    {
        if (this != &other) {
            clear();
            QList<T *>::operator=(other);
            ownsElements = false;
            cursor = 0;
        }
        return *this;
    }
    LumoPtrList &operator=(LumoPtrList &&other) noexcept
    {
        if (this != &other) {
            clear();
            QList<T *>::swap(other);
            cursor = other.cursor;
            ownsElements = other.ownsElements;
            other.cursor = 0;
            other.ownsElements = false;
        }
        return *this;
    }
    virtual ~LumoPtrList() { clear(); }

    // Empties the list, freeing the elements first when it owns them.
    void clear()
    {
        if (ownsElements) {
            for (T *p : qAsConst(static_cast<QList<T *> &>(*this)))
                LumoPtrListDeleter<T>::free(p);
        }
        QList<T *>::clear();
        cursor = 0;
    }

    // Sequential reading: getFirst() restarts at the first element,
    // getNext() gives the element at the cursor and advances; both give
    // null at the end of the list.
    T *getFirst()
    {
        cursor = 0;
        return getNext();
    }
    T *getNext()
    {
        if (cursor < 0 || cursor >= QList<T *>::size())
            return nullptr;
        return QList<T *>::at(cursor++);
    }

    int cursor = 0;            // index of the next element to read
    bool ownsElements = false; // clear() and the destructor free the elements
};

/*
 * Qt Test cases for three small widgets: SliderAction (a check box over or beside a slider),
 * LumoComboBox and QuarnTitle. Each case builds a widget directly and checks its state, reaching
 * SliderAction's inner check box and slider through the boxOf and sliderOf helpers. The
 * valueChanged emissions are recorded with a QSignalSpy, which values() turns into a plain list.
 * initTestCase calls FrameTest::useFixedFont before any case runs, because the width and height
 * comparisons below depend on font metrics.
 */
#include <QtTest>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFontInfo>
#include <QSlider>

#include "LumoComboBox.h"
#include "QuarnTitle.h"
#include "SliderAction.h"
#include "FrameTestSupport.h"

using FrameTest::Family;

namespace {

// findChild searches the default widget's whole subtree and returns the first match, or null if
// there is none.
QCheckBox *boxOf(SliderAction &action) { return action.defaultWidget()->findChild<QCheckBox *>(); }

QSlider *sliderOf(SliderAction &action) { return action.defaultWidget()->findChild<QSlider *>(); }

// Each spy entry holds one emission's arguments; only the first, the value, is kept, in emission
// order.
QList<int> values(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toInt();
    return list;
}

} // namespace

class tst_smallwidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FrameTest::useFixedFont(); }

    // An action without a title lays its box and slider out side by side, and a titled one stacks
    // them. Both start unchecked, with a disabled horizontal slider from 0 to 100 that steps by 1.
    void sliderActionLayout()
    {
        SliderAction plain;
        QVERIFY(qobject_cast<QHBoxLayout *>(plain.defaultWidget()->layout()));
        QVERIFY(boxOf(plain)->text().isEmpty());

        SliderAction titled("Transparenz");
        QVERIFY(qobject_cast<QVBoxLayout *>(titled.defaultWidget()->layout()));
        QCOMPARE(boxOf(titled)->text(), QString("Transparenz"));
        // A menu shows the box, not the entry's text: a text written anew
        // (a change of language) reaches the box.
        titled.setText("Transparency");
        QCOMPARE(boxOf(titled)->text(), QString("Transparency"));

        for (SliderAction *a : {&plain, &titled}) {
            QVERIFY(!boxOf(*a)->isChecked());
            QVERIFY(!sliderOf(*a)->isEnabled());
            QCOMPARE(sliderOf(*a)->orientation(), Qt::Horizontal);
            QCOMPARE(sliderOf(*a)->minimum(), 0);
            QCOMPARE(sliderOf(*a)->maximum(), 100);
            QCOMPARE(sliderOf(*a)->singleStep(), 1);
        }
    }

    // The value is the slider's while checked and -1 while unchecked.
    void sliderActionValues()
    {
        // Trace of the expected list: checking reports the slider's 0, moving reports 40,
        // unchecking reports -1, checking again reports the kept 40, moving reports 0 and
        // unchecking reports -1.
        SliderAction action("Transparenz");
        QSignalSpy spy(&action, &SliderAction::valueChanged);

        boxOf(action)->setChecked(true);
        QVERIFY(sliderOf(action)->isEnabled());
        sliderOf(action)->setValue(40);
        boxOf(action)->setChecked(false);
        QVERIFY(!sliderOf(action)->isEnabled());
        boxOf(action)->setChecked(true);
        sliderOf(action)->setValue(0);
        boxOf(action)->setChecked(false); // -1 even at 0
        QCOMPARE(values(spy), QList<int>({0, 40, -1, 40, 0, -1}));
    }

    // A disabled slider does not move under the user's hand.
    void sliderActionUncheckedIgnoresUser()
    {
        SliderAction action;
        QWidget *w = action.defaultWidget();
        w->resize(300, 60);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QSignalSpy spy(&action, &SliderAction::valueChanged);

        QSlider *slider = sliderOf(action);
        // Three pixels inside the right end, where a click on an enabled slider would move it.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(spy.count(), 0);

        // A real click on the box checks it and reports the untouched 0, after which one Right key
        // moves the now enabled slider a single step, to 1.
        QTest::mouseClick(boxOf(action), Qt::LeftButton);
        QCOMPARE(values(spy), QList<int>({0}));
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(values(spy), QList<int>({0, 1}));
    }

    void sliderActionRange()
    {
        SliderAction action;
        // The slider's value of 0 is clamped into the new range, so checking the box reports 10
        // rather than 0.
        action.setRange(10, 20);
        action.setSingleStep(5);
        QCOMPARE(sliderOf(action)->minimum(), 10);
        QCOMPARE(sliderOf(action)->maximum(), 20);
        QCOMPARE(sliderOf(action)->singleStep(), 5);
        QSignalSpy spy(&action, &SliderAction::valueChanged);
        boxOf(action)->setChecked(true);
        QCOMPARE(values(spy), QList<int>({10}));
    }

    // Two constructor forms are covered: (parent, name) and (editable, parent, name). Both set the
    // object name and turn predictive text off.
    void comboBoxBasics()
    {
        LumoComboBox named(nullptr, "sprache");
        QCOMPARE(named.objectName(), QString("sprache"));
        QVERIFY(named.inputMethodHints() & Qt::ImhNoPredictiveText);
        QVERIFY(!named.isEditable());

        LumoComboBox unnamed;
        QVERIFY(unnamed.objectName().isEmpty());

        LumoComboBox editable(true, nullptr, "ort");
        QVERIFY(editable.isEditable());
        QVERIFY(editable.inputMethodHints() & Qt::ImhNoPredictiveText);
        QCOMPARE(editable.objectName(), QString("ort"));
        LumoComboBox fixed(false);
        QVERIFY(!fixed.isEditable());
    }

    void comboBoxWidensToLongest_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("grows");

        // A preset of 0 lets the longest entry set the width; a preset of 2000 is already larger
        // and must stay.
        QTest::newRow("from nothing") << 0 << true;
        QTest::newRow("already wider") << 2000 << false;
    }

    void comboBoxWidensToLongest()
    {
        QFETCH(int, preset);
        QFETCH(bool, grows);

        LumoComboBox box;
        box.addItem("vorhanden");
        box.setMinimumWidth(preset);
        box.addItems({"abc", "Kunstradsport", "Fahrrad"});
        QCOMPARE(box.count(), 4);
        QCOMPARE(box.itemText(0), QString("vorhanden"));
        QCOMPARE(box.itemText(3), QString("Fahrrad"));

        // "Kunstradsport" is the longest entry, with 13 characters, so the width is 13 advances of
        // 'x' plus 18. With a 7-pixel 'x' that gives 109.
        const int expected = 13 * box.fontMetrics().horizontalAdvance(QLatin1Char('x')) + 18;
        QCOMPARE(box.minimumWidth(), grows ? expected : preset);

        // Shorter entries later never shrink it.
        const int before = box.minimumWidth();
        box.addItems({"ab"});
        QCOMPARE(box.minimumWidth(), before);
        box.setMinimumChars(1);
        QCOMPARE(box.minimumWidth(), before);
    }

    void titleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Verbindung";
        QTest::newRow("empty") << "";
        QTest::newRow("html stays inside the bold tag") << "Fl&auml;che <i>2</i>";
    }

    void titleText()
    {
        QFETCH(QString, text);
        // The text is inserted raw, so entities and tags in it end up inside the bold tag.
        const QString expected = "<HTML><font size=\"+2\" color=\"#FFFFFF\"><b>" + text + "</b></font></html>";

        QuarnTitle made(text);
        QCOMPARE(made.text(), expected);
        QuarnTitle later;
        later.setText(text);
        QCOMPARE(later.text(), expected);
        // Through the slot as well.
        QuarnTitle bySlot;
        // invokeMethod by name succeeds only if setText is reachable through the meta-object,
        // which is what a connection to the slot relies on.
        QVERIFY(QMetaObject::invokeMethod(&bySlot, "setText", Q_ARG(QString, text)));
        QCOMPARE(bySlot.text(), expected);
    }

    // Large white bold text centred on dark green; an empty title keeps the
    // height of a title line.
    void titleLooks()
    {
        QuarnTitle title("Verbindung");
        QCOMPARE(title.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(title.autoFillBackground());
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(title.palette().color(g, title.backgroundRole()), QColor(1, 80, 5));

        QuarnTitle empty("");
        QLabel normal("Verbindung");
        // An empty title may come out at most one pixel shorter than a filled one.
        QVERIFY(empty.sizeHint().height() >= title.sizeHint().height() - 1);
        QVERIFY(title.sizeHint().height() > normal.sizeHint().height());

        title.resize(400, title.sizeHint().height() + 10);
        title.show();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        const QImage shot = title.grab().toImage();
        // The screenshot is also saved to the temp directory for inspection when a case fails.
        shot.save(QDir::temp().filePath("quarntitle.png"));
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(1, 80, 5));
        QRect white;
        // Collects the bounding box of the near-white pixels (grey above 220), which is taken to
        // be the text, and checks that its centre lies within 3 pixels of the image centre.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) > 220)
                    white |= QRect(x, y, 1, 1);
        QVERIFY(!white.isEmpty());
        QVERIFY(qAbs(white.center().x() - shot.width() / 2) <= 3);
        QVERIFY(qAbs(white.center().y() - shot.height() / 2) <= 3);
        // Bold and larger than the widget font.
        QVERIFY(white.height() > QFontMetrics(QFont(Family, 12)).capHeight());
    }
};

QTEST_MAIN(tst_smallwidgets)
#include "tst_smallwidgets.moc"

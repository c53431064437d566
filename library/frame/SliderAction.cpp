/*
 * Builds a menu entry whose widget pairs a check box with a slider: checking the box enables the
 * slider and reports its value, unchecking disables it and reports m_offValue. Both constructors
 * lay out the pair and then call setup, which wires the box's state and the slider's value to
 * valueChanged.
 */
#include "SliderAction.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSlider>
#include <QWidget>

SliderAction::SliderAction(QObject *parent) : QWidgetAction(parent)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    m_box = new QCheckBox(widget);
    m_slider = new QSlider(Qt::Horizontal, widget);
    layout->addWidget(m_box);
    layout->addWidget(m_slider);
    setDefaultWidget(widget);
    setup();
}

SliderAction::SliderAction(const QString &text, QObject *parent) : QWidgetAction(parent)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    m_box = new QCheckBox(text, widget);
    m_slider = new QSlider(Qt::Horizontal, widget);
    layout->addWidget(m_box);
    layout->addWidget(m_slider);
    setDefaultWidget(widget);
    setup();
    // A menu shows the widget, not the entry's text: the box carries it, so
    // that a text written anew (a change of language) is seen.
    setText(text);
    // With the box as the context object, the connection ends when the box is destroyed.
    connect(this, &QAction::changed, m_box, [this] { m_box->setText(this->text()); });
}

void SliderAction::setup()
{
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_offValue = -1;
    connect(m_box, &QCheckBox::stateChanged, this, &SliderAction::checked);
    connect(m_slider, &QSlider::valueChanged, this, &SliderAction::valueChanged);
    // The new box starts unchecked, so this emits no stateChanged and checked() never runs; that
    // is why the slider is disabled directly.
    m_box->setChecked(false);
    m_slider->setEnabled(false);
}

void SliderAction::setRange(int minimum, int maximum) { m_slider->setRange(minimum, maximum); }

void SliderAction::setSingleStep(int step) { m_slider->setSingleStep(step); }

void SliderAction::checked(int state)
{
    if (state != Qt::Unchecked) {
        m_slider->setEnabled(true);
        emit valueChanged(m_slider->value());
    } else {
        m_slider->setEnabled(false);
        emit valueChanged(m_offValue);
    }
}

#include "windows/controlfactory.h"

#include "windows/systemfont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

void setBlack(QWidget *widget, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    palette.setColor(role, Qt::black);
    if (role == QPalette::Text)
        palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
}

QLineEdit *makeField(QWidget *parent, QLineEdit::EchoMode echo)
{
    auto *field = new QLineEdit(parent);
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setEchoMode(echo);
    setBlack(field, QPalette::Text);
    return field;
}

} // namespace

QObject *ControlFactory::button(QStringView text, QWidget *parent)
{
    auto *button = new QPushButton(text.toString(), parent);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

QObject *ControlFactory::label(QStringView text, QWidget *parent)
{
    auto *label = new QLabel(text.toString(), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setBlack(label, QPalette::WindowText);
    return label;
}

QObject *ControlFactory::field(QStringView, QWidget *parent)
{
    return makeField(parent, QLineEdit::Normal);
}

QObject *ControlFactory::maskedField(QStringView, QWidget *parent)
{
    return makeField(parent, QLineEdit::Password);
}

QObject *ControlFactory::checkBox(QStringView text, QWidget *parent)
{
    return new QCheckBox(text.toString(), parent);
}

QObject *ControlFactory::dropDown(QStringView, QWidget *parent)
{
    return new QComboBox(parent);
}

QObject *ControlFactory::groupBox(QStringView text, QWidget *parent)
{
    return new QGroupBox(text.toString(), parent);
}

void ControlFactory::setScrollBars(QAbstractScrollArea *area, Qt::ScrollBarPolicy vertical)
{
    area->setVerticalScrollBarPolicy(vertical);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ControlFactory::setUp(QWidget *widget, const QRect &geometry, const ControlFont &font,
                           QStringView help, QWidget *root)
{
    if (font.pixelSize > 0)
        widget->setFont(SystemFont::ofSize(font.pixelSize, font.bold));
    if (!help.isEmpty())
        widget->setToolTip(help.toString());
    const QPoint origin = widget->parentWidget()->mapTo(root, QPoint());
    widget->setGeometry(QRect(geometry.topLeft() - origin, geometry.size()));
}

int ControlFactory::fittingSize(const ControlFont &font, QStringView text, int width)
{
    constexpr int smallestSize = 6;
    int size = font.pixelSize;
    while (size > smallestSize
           && QFontMetrics(SystemFont::ofSize(size, font.bold)).horizontalAdvance(text.toString())
               > width)
        --size;
    return size;
}

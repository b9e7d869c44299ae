#include "windows/frmpref.h"

#include "engine/module1.h"
#include "engine/rsyncdestination.h"
#include "engine/rsyncfetch.h"
#include "platform/commandrunner.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "windows/ritaglio.h"
#include "windows/systemfont.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { GroupBox, Label, Picture, Field, MaskedField, Button };

struct Control
{
    Kind kind;
    const char *name;
    QStringView text;
    QRect geometry; // in window coordinates
};

// In the order they are created.
constexpr std::array<Control, 9> controls { {
    { Kind::GroupBox, "GroupBox1", u"Parametri Appliance Vesk", { 0, 122, 260, 156 } },
    { Kind::Label, "StaticText1", u"IP Appliance:", { 10, 145, 100, 20 } },
    { Kind::Label, "StaticText2", u"Username Agent:", { 10, 179, 100, 20 } },
    { Kind::Label, "StaticText3", u"Password Agent:", { 10, 212, 100, 20 } },
    { Kind::Picture, "ImageWell1", {}, { 0, 0, 263, 110 } },
    { Kind::Field, "TxtIP", {}, { 115, 144, 128, 22 } },
    { Kind::Field, "TxtUser", {}, { 115, 177, 128, 22 } },
    { Kind::MaskedField, "TxtPassword", {}, { 115, 211, 128, 22 } },
    { Kind::Button, "CmdSave", u"Salva", { 174, 244, 69, 20 } },
} };

constexpr int controlFontSize = 12;

void setColours(QWidget *widget, QPalette::ColorRole textRole, std::optional<QColor> base)
{
    QPalette palette = widget->palette();
    palette.setColor(textRole, Qt::black);
    if (base)
        palette.setColor(QPalette::Base, *base);
    widget->setPalette(palette);
}

QWidget *createControl(const Control &control, QWidget *parent)
{
    switch (control.kind) {
    case Kind::GroupBox:
        return new QGroupBox(control.text.toString(), parent);
    case Kind::Picture: {
        auto *picture = new QLabel(parent);
        picture->setPixmap(ritaglio());
        return picture;
    }
    case Kind::Label: {
        auto *label = new QLabel(control.text.toString(), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(SystemFont::ofSize(controlFontSize));
        setColours(label, QPalette::WindowText, std::nullopt);
        return label;
    }
    case Kind::Field:
    case Kind::MaskedField: {
        auto *field = new QLineEdit(parent);
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setEchoMode(control.kind == Kind::MaskedField ? QLineEdit::Password
                                                             : QLineEdit::Normal);
        field->setFont(SystemFont::ofSize(controlFontSize));
        setColours(field, QPalette::Text, QColor(Qt::white));
        return field;
    }
    case Kind::Button: {
        auto *button = new QPushButton(control.text.toString(), parent);
        button->setDefault(false);
        button->setAutoDefault(false);
        button->setFont(SystemFont::ofSize(controlFontSize));
        return button;
    }
    }
    Q_UNREACHABLE();
}

QString fieldLabel(SettingsFile::Field field)
{
    switch (field) {
    case SettingsFile::Field::Address:
        return u"IP Appliance"_s;
    case SettingsFile::Field::User:
        return u"Username Agent"_s;
    case SettingsFile::Field::Password:
        return u"Password Agent"_s;
    }
    return {};
}

} // namespace

FrmPref &FrmPref::instance()
{
    static QPointer<FrmPref> window;
    if (!window) {
        window = new FrmPref;
        // Released with the agent's other objects when it quits.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                         &QObject::deleteLater);
        window->show();
    }
    return *window;
}

FrmPref::FrmPref()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"senza titolo"_s);
    setFixedSize(windowWidth, windowHeight);
    CreateControls();
}

void FrmPref::CreateControls()
{
    QWidget *box = nullptr;
    for (const Control &control : controls) {
        // The group box holds every control below it; their geometry is relative to the box.
        QWidget *parent = box && control.kind != Kind::Picture ? box : this;
        QWidget *widget = createControl(control, parent);
        widget->setObjectName(QString::fromLatin1(control.name));
        widget->setGeometry(parent == this ? control.geometry
                                           : control.geometry.translated(-box->pos()));
        if (control.kind == Kind::GroupBox)
            box = widget;
        if (control.kind == Kind::Button)
            connect(static_cast<QPushButton *>(widget), &QPushButton::clicked, this,
                    &FrmPref::CmdSave_Action);
    }
    m_txtIP = findChild<QLineEdit *>(u"TxtIP"_s);
    m_txtUser = findChild<QLineEdit *>(u"TxtUser"_s);
    m_txtPassword = findChild<QLineEdit *>(u"TxtPassword"_s);
}

void FrmPref::setTxtIPText(const QString &text)
{
    m_txtIP->setText(text);
}

void FrmPref::setTxtUserText(const QString &text)
{
    m_txtUser->setText(text);
}

void FrmPref::setTxtPasswordText(const QString &text)
{
    m_txtPassword->setText(text);
}

void FrmPref::show()
{
    QWidget::show();
    raise();
    activateWindow();
}

void FrmPref::hide()
{
    QWidget::hide();
}

void FrmPref::CmdSave_Action()
{
    setVisible(false);
    const QList<SettingsFile::Field> unsafe
        = RsyncDestination::unsafeFields(m_txtIP->text(), m_txtUser->text());
    if (!unsafe.isEmpty()) {
        // Nothing is prepared, fetched or stored; the window comes back for the correction.
        Platform::messageBox().show(unsafeMessage(unsafe));
        show();
        return;
    }
    for (const QString &folder : { u"log/"_s, u"bin/"_s, u"conf/"_s })
        CommandRunner::run({ u"mkdir"_s, { u"-p"_s, Module1::BinPath + folder }, {}, {} });
    RsyncFetch::fetchIfMissing();
    storeSettings();
}

void FrmPref::storeSettings()
{
    const SettingsFile::Values values { m_txtPassword->text(), m_txtIP->text(), m_txtUser->text() };
    const SettingsFile::Result result = SettingsFile::save(values);
    if (result.status == SettingsFile::Status::Unstorable) {
        // Nothing changes; the window comes back so that the value can be corrected.
        Platform::messageBox().show(unstorableMessage(result.unstorable));
        show();
        return;
    }

    // The values the user saved are in force at once, even when the file could not take them:
    // the window shows them, and the next backup run uses them.
    Module1::Password = values.password;
    Module1::IndirizzoIP = values.address;
    Module1::Username = values.user;
    if (result.status == SettingsFile::Status::WriteFailed) {
        Platform::messageBox().show(
            u"Impossibile salvare le impostazioni nel file "_s + SettingsFile::path() + u'\r'
            + result.error
            + u"\rLe nuove impostazioni restano in uso fino alla chiusura di VeskAgent, "
              u"ma il file delle impostazioni non è stato modificato"_s);
    }
}

QString FrmPref::unsafeMessage(const QList<SettingsFile::Field> &fields)
{
    QString text = u"Impostazioni non salvate"_s;
    for (const SettingsFile::Field field : fields)
        text += u"\rIl campo "_s + fieldLabel(field)
            + u" non può iniziare con \"-\" né contenere \":\" o \"/\""_s;
    return text + u"\rLe impostazioni in uso non sono cambiate"_s;
}

QString FrmPref::unstorableMessage(const QList<SettingsFile::Field> &fields)
{
    QString text = u"Impostazioni non salvate"_s;
    // In the window's order, top to bottom.
    for (const SettingsFile::Field field :
         { SettingsFile::Field::Address, SettingsFile::Field::User,
           SettingsFile::Field::Password }) {
        if (fields.contains(field))
            text += u"\rIl campo "_s + fieldLabel(field)
                + u" contiene un carattere che non può essere salvato"_s;
    }
    return text
        + u"\rSono ammessi solo i caratteri dell'alfabeto latino occidentale, senza a capo"
          u"\rLe impostazioni in uso non sono cambiate"_s;
}

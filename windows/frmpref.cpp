#include "windows/frmpref.h"

#include "engine/module1.h"
#include "engine/rsyncdestination.h"
#include "engine/rsyncfetch.h"
#include "platform/commandrunner.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "windows/controlfactory.h"
#include "windows/ritaglio.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr ControlFont controlFont { 12 };
constexpr ControlFont labelFont { 12, false, true };
// The group box holds every control but the picture; their geometry is relative to the box.
constexpr int inGroupBox = 1;

QObject *picture(QStringView, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(ritaglio());
    return picture;
}

// The switch has no default, so a compiler that checks enum switches can point out a new Field.
// The empty string covers a value outside the list.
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

FrmPref::FrmPref()
    : FixedWindow(u"senza titolo"_s, QSize(263, 274))
{
    using F = ControlFactory;
    using W = FrmPref;
    constexpr int box = inGroupBox;
    // In the order they are created.
    // clang-format off
    static constexpr std::array<ControlRow<W>, 9> controls { {
        { F::groupBox, "GroupBox1", { 0, 122, 260, 156 }, u"Parametri Appliance Vesk", {}, 0, F::into<&W::m_groupBox1> },
        { F::label, "StaticText1", { 10, 145, 100, 20 }, u"IP Appliance:", labelFont, box },
        { F::label, "StaticText2", { 10, 179, 100, 20 }, u"Username Agent:", labelFont, box },
        { F::label, "StaticText3", { 10, 212, 100, 20 }, u"Password Agent:", labelFont, box },
        { picture, "ImageWell1", { 0, 0, 263, 110 } },
        { F::field, "TxtIP", { 115, 144, 128, 22 }, {}, controlFont, box, F::into<&W::m_txtIP> },
        { F::field, "TxtUser", { 115, 177, 128, 22 }, {}, controlFont, box, F::into<&W::m_txtUser> },
        { F::maskedField, "TxtPassword", { 115, 211, 128, 22 }, {}, controlFont, box, F::into<&W::m_txtPassword> },
        { F::button, "CmdSave", { 174, 244, 69, 20 }, u"Salva", controlFont, box, {}, &W::CmdSave_Action },
    } };
    // clang-format on
    ControlFactory::create<W>(*this, this, controls, [this](int) { return m_groupBox1; });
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
    // Shown first, since a hidden window cannot be activated. raise() restacks the window and
    // activateWindow() asks for the keyboard focus.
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
    // Filled by position, with the password first, unlike the order in the window. All three are
    // strings, so a swapped pair would still compile.
    const SettingsFile::Values values { m_txtPassword->text(), m_txtIP->text(), m_txtUser->text() };
    const SettingsFile::Result result = SettingsFile::save(values);
    if (result.status == SettingsFile::Status::Unstorable) {
        // Nothing changes; the window comes back so that the value can be corrected.
        Platform::messageBox().show(unstorableMessage(result.unstorable));
        // The fields were not cleared, so the user finds the typed values and can correct only the
        // refused one.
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

// Names all refused fields in one message, one line each: with Password and Address refused, the
// "IP Appliance" line comes before "Password Agent", whatever the order in the list.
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

#pragma once

#include "engine/settingsfile.h"
#include "engine/settingsview.h"
#include "windows/fixedwindow.h"

class QGroupBox;
class QLineEdit;

// The settings window: the appliance address, and the user name and password of the appliance's
// rsync service. There is one for the whole program; it is only ever shown and hidden, and it
// has no close button: "Salva" and the status menu's "Setup" put it away.
class FrmPref : public FixedWindow, public SettingsView
{
    Q_OBJECT

public:
    // The settings window; the first reference creates it, visible.
    static FrmPref &instance() { return lastingWindow<FrmPref>(); }

    void setTxtIPText(const QString &text) override;
    void setTxtUserText(const QString &text) override;
    void setTxtPasswordText(const QString &text) override;
    // Makes the window visible and brings it to the front.
    void show() override;
    void hide() override;

    // "Salva": prepares the base folder, fetches rsync when it is missing, stores the settings.
    void CmdSave_Action();

private:
    friend class FixedWindow;
    FrmPref();
    void storeSettings();
    static QString unsafeMessage(const QList<SettingsFile::Field> &fields);
    static QString unstorableMessage(const QList<SettingsFile::Field> &fields);

    QGroupBox *m_groupBox1 = nullptr;
    QLineEdit *m_txtIP = nullptr;
    QLineEdit *m_txtUser = nullptr;
    QLineEdit *m_txtPassword = nullptr;
};

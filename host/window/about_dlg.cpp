// The about box.

#include "host/window/about_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "host/window/build_identity.h"

// Builds the whole box in its constructor, three labels above an OK button that accepts the
// dialog; the last label takes its text from the static VersionLine(), which needs no dialog.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About QV Tavrin");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("PC version of QV Tavrin calculator", this));
    layout->addWidget(new QLabel("Quorvane. A virtual graphing calculator.", this));
    layout->addWidget(new QLabel(VersionLine(), this));
    // Like the labels, the button box has the dialog as parent and is deleted with it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString CAboutDlg::VersionLine() {
    return QString::fromStdString(HostVersionLine("Version", k_hostBuildId, k_hostRevision));
}

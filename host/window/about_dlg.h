// CAboutDlg: the about box: the product line, the notice and the version line of the build.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent);
    // The version line: "Version 2013 11 10. Rev:19148" for this build.
    static QString VersionLine();
};

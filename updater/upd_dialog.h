// The update dialog: the interactive check with its retries, the three outcomes (and "no
// server configured"), the automatic-check box, and the download of a newer installer, which
// is saved and shown, never started. The check and the download run on worker threads: the
// dialog keeps answering, and Cancel (or closing it) stops a download.
#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "updater/upd_search.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class QVCalcUpdateDialog : public QDialog {
    Q_OBJECT
public:
    enum class State {
        Checking,
        ConnectionFailed,
        NoUpdate,
        UpdateAvailable,
        NoServer,
        Downloading
    };

    QVCalcUpdateDialog(uint32_t productId, std::string remotePath, std::string version,
                       bool interactive, QWidget* parent = nullptr);
    // Moves the next automatic check to today plus the check interval.
    ~QVCalcUpdateDialog() override;

    // The interactive check, on a worker thread; results come back on this thread.
    void StartCheck();
    // What a background check that found `name` shows.
    void ShowFound(const std::string& name);

    State CurrentState() const { return m_state; }
    QString Message() const;
    QString MainButtonText() const;
    bool SecondButtonShown() const;
    bool CheckBoxShown() const;
    QCheckBox* CheckBox() const { return m_autoCheck; }
    QPushButton* MainButton() const { return m_main; }
    int ProgressValue() const;
    const std::string& SavedPath() const { return m_savedPath; }

    // How notices (download failed, where the file went) reach the user; tests replace it.
    using TNotice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    static void SetNoticeHook(TNotice hook);

    void OnRetry(int retry);
    void OnResult(int result, const std::string& found);
    void OnDownloadProgress(uint64_t done, uint64_t size);
    void OnDownloaded(TUpdDownload result, const std::string& local);

    // Closing the dialog stops its download.
    void done(int result) override;

private:
    void Enter(State state);
    void OnMainButton();
    void StartDownload();
    void PollDownload();
    void StopDownload();
    QString FailureText(TUpdDownload result) const;
    QString Text(int id) const;
    void Notice(const QString& title, const QString& text);

    uint32_t m_productId;
    std::string m_remotePath;
    std::string m_version;
    bool m_interactive;
    uint32_t m_languageId = 0;
    uint64_t m_token = 0;
    State m_state = State::Checking;
    std::string m_found;
    std::string m_onlineTarget;
    std::string m_savedPath;
    QLabel* m_message = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_autoCheck = nullptr;
    QPushButton* m_main = nullptr;    // Get It, Check Online, Finish or Cancel
    QPushButton* m_second = nullptr;  // Not Now
    // A download's bytes so far and its end, written by its worker under the lock.
    struct TDownloadShare {
        std::mutex lock;
        uint64_t done = 0, size = 0;
        bool progressed = false;
        bool finished = false;
        TUpdDownload result = TUpdDownload::Failed;
        std::string local;
    };
    std::shared_ptr<TDownloadShare> m_download;
    QTimer* m_downloadPoll = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;  // the download's, while one runs
    TUpdServer m_server;                        // the download's limits, for its messages
};

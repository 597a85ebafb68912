/*
 * Runs one update dialog from check to saved installer as a small state machine on the
 * application's thread. StartCheck searches on a worker that posts its results back by token,
 * while ShowFound enters the found state directly. Enter sets the texts and buttons of each
 * outcome, and OnMainButton reads the state to decide what a click means. A download works the
 * other way round: its worker fills a shared record, and a timer polls it until OnDownloaded
 * closes the dialog or returns it to the found state.
 */
#include "updater/upd_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "updater/upd_dates.h"
#include "updater/upd_exports.h"
#include "updater/upd_search.h"
#include "updater/upd_settings.h"
#include "updater/upd_state.h"
#include "updater/upd_texts.h"
#include "updater/upd_version.h"

namespace {

// One hook for all dialogs; while it is empty, Notice falls back to a message box.
QVCalcUpdateDialog::TNotice s_notice;

// The open dialogs by token, touched on the application's thread only: a worker's result
// carries the token, never a pointer, so a dialog closed meanwhile is simply not found.
std::map<uint64_t, QVCalcUpdateDialog*> s_open;
// Starts at 1, so the header's default token of 0 never matches an entry. Tokens are not reused,
// so a late result cannot reach a newer dialog that happens to occupy the same address.
uint64_t s_nextToken = 1;

// Callable from a worker: the call is queued on the application object, so both the lookup and
// `what` run on its thread. The lookup happens at delivery, not at posting, which is what lets a
// dialog close in between.
void Deliver(uint64_t token, std::function<void(QVCalcUpdateDialog*)> what) {
    QMetaObject::invokeMethod(
        qApp,
        [token, what = std::move(what)] {
            auto it = s_open.find(token);
            if (it != s_open.end()) what(it->second);
        },
        Qt::QueuedConnection);
}

}  // namespace

QVCalcUpdateDialog::QVCalcUpdateDialog(uint32_t productId, std::string remotePath,
                                       std::string version, bool interactive, QWidget* parent)
    : QDialog(parent),
      m_productId(productId),
      m_remotePath(std::move(remotePath)),
      m_version(std::move(version)),
      m_interactive(interactive) {
    // A copy taken once: the language and flags of this dialog stay as they were at opening, even
    // if a later request changes the shared state.
    const TUpdRequestState state = UpdState();
    m_languageId = state.languageId;
    m_token = s_nextToken++;
    s_open[m_token] = this;
    // The settings calls take no product argument and work on the selected one, so this must come
    // before the automatic-check box is filled.
    UpdSelectProduct(m_productId);

    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(420);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_autoCheck = new QCheckBox(Text(k_updTextAutoCheck), this);
    // Set before the toggled signal is connected further down, so that loading the setting does
    // not write it straight back.
    m_autoCheck->setChecked(UpdGetAutoCheck());
    m_second = new QPushButton(Text(k_updTextNotNow), this);
    m_main = new QPushButton(Text(k_updTextGetIt), this);
    m_main->setDefault(true);
    m_downloadPoll = new QTimer(this);
    m_downloadPoll->setInterval(100);
    connect(m_downloadPoll, &QTimer::timeout, this, [this] { PollDownload(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_second);
    buttons->addStretch();
    buttons->addWidget(m_main);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_autoCheck);
    layout->addLayout(buttons);
    setWindowTitle(Text(k_updTextTitle));

    connect(m_second, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_main, &QPushButton::clicked, this, [this] { OnMainButton(); });
    connect(m_autoCheck, &QCheckBox::toggled, this, [](bool on) { UpdSetAutoCheck(on ? 1 : 0); });

    // An earlier search may already have left its find in the request state. For an interactive
    // dialog the block below overrides the texts and the state again, because its own check is
    // about to decide.
    if (state.updateFound) {
        m_found = state.foundName;
        Enter(State::UpdateAvailable);
    }
    // The stored flags are the low three bits of the request. An interactive request has the two
    // automatic bits clear, so 0x4 shows the box and 0 hides it.
    m_autoCheck->setVisible((state.flags & k_updFlagShowBox) != 0);
    if (m_interactive) {
        // While checking, the main button is the way out: OnMainButton finds no online target and
        // no update in this state, so it just closes the dialog.
        m_main->setText(Text(k_updTextCancel));
        m_main->show();
        m_second->hide();
        m_message->setText(Text(k_updTextConnecting));
        m_state = State::Checking;
    } else {
        // Must happen before show(), since changing window flags hides a widget that is already
        // visible.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        move(0, 0);
    }
}

QVCalcUpdateDialog::~QVCalcUpdateDialog() {
    s_open.erase(m_token);
    // Another call may have selected a different product while the dialog was open; without this
    // the new date would be stored for that one.
    UpdSelectProduct(m_productId);
    UpdSetNextDate(UpdTodayPlus(UpdGetFrequency()));
}

QString QVCalcUpdateDialog::Text(int id) const {
    return QString::fromUtf8(UpdText(m_languageId, id));
}

QString QVCalcUpdateDialog::Message() const { return m_message->text(); }
QString QVCalcUpdateDialog::MainButtonText() const { return m_main->text(); }
// isHidden() tells whether the button itself was hidden, so the answer also holds before the
// dialog is shown, when isVisible() would be false for every child.
bool QVCalcUpdateDialog::SecondButtonShown() const { return !m_second->isHidden(); }
bool QVCalcUpdateDialog::CheckBoxShown() const { return !m_autoCheck->isHidden(); }
int QVCalcUpdateDialog::ProgressValue() const { return m_progress->value(); }

void QVCalcUpdateDialog::SetNoticeHook(TNotice hook) { s_notice = std::move(hook); }

void QVCalcUpdateDialog::Notice(const QString& title, const QString& text) {
    if (s_notice) {
        s_notice(this, title, text);
    } else {
        QMessageBox::information(this, title, text);
    }
}

void QVCalcUpdateDialog::StartCheck() {
    // A check whose dialog was closed runs to its end and its result is dropped.
    const uint64_t token = m_token;
    // Everything the worker needs is copied here, on the dialog's thread. The lambda must not
    // capture `this`, as the dialog may be gone before the search ends.
    const TUpdServer server = UpdGetServer();
    const std::string path = m_remotePath;
    const std::string own = UpdOwnVersion(m_version);
    // Called before the thread exists, so the worker is already registered however quickly it
    // finishes; its last step is the matching UpdWorkerEnded.
    UpdWorkerStarted();
    std::thread([token, server, path, own] {
        std::string found;
        int result = UpdSearchWithRetries(server, path, own, &found, [token](int retry) {
            Deliver(token, [retry](QVCalcUpdateDialog* d) { d->OnRetry(retry); });
        });
        // Queued after the retry notices from the same thread, so the outcome is shown last and no
        // retry text can overwrite it.
        Deliver(token, [result, found](QVCalcUpdateDialog* d) { d->OnResult(result, found); });
        UpdWorkerEnded();
    }).detach();
}

void QVCalcUpdateDialog::ShowFound(const std::string& name) {
    m_found = name;
    Enter(State::UpdateAvailable);
}

void QVCalcUpdateDialog::OnRetry(int retry) {
    // The text carries a printf-style %i, which QString::arg would not fill, so it is replaced by
    // hand: retry 2 puts "2" in its place.
    m_message->setText(Text(k_updTextRetry).replace("%i", QString::number(retry)));
}

void QVCalcUpdateDialog::OnResult(int result, const std::string& found) {
    switch (result) {
        case k_updFound:
            m_found = found;
            Enter(State::UpdateAvailable);
            break;
        case k_updNoNewer:
            Enter(State::NoUpdate);
            break;
        case k_updNoServer:
            Enter(State::NoServer);
            break;
        // Any other result counts as a failed connection, so the dialog cannot stay stuck in
        // Checking.
        default:
            Enter(State::ConnectionFailed);
            break;
    }
}

// Sets the state and the widgets that go with it. Each outcome sets button texts and visibility
// anew, because the constructor, StartDownload or an earlier state may have left them different.
void QVCalcUpdateDialog::Enter(State state) {
    m_state = state;
    switch (state) {
        // Nothing to set here: the constructor and StartDownload prepare these two states
        // themselves and assign m_state directly.
        case State::Checking:
        case State::Downloading:
            break;
        case State::ConnectionFailed:
            m_message->setText(Text(k_updTextNoConnection));
            m_main->setText(Text(k_updTextCheckOnline));
            m_main->show();
            m_second->setText(Text(k_updTextNotNow));
            m_second->show();
            // A non-empty target is what turns the main button into a link: OnMainButton opens it
            // and then closes the dialog.
            m_onlineTarget = UpdGetServer().page;
            break;
        case State::NoUpdate:
        case State::NoServer:
            m_message->setText(
                Text(state == State::NoUpdate ? k_updTextNoUpdate : k_updTextNoServer));
            m_found.clear();
            m_onlineTarget.clear();
            m_main->setText(Text(k_updTextFinish));
            m_main->show();
            m_second->hide();
            break;
        case State::UpdateAvailable:
            m_main->setText(Text(k_updTextGetIt));
            m_main->show();
            m_second->setText(Text(k_updTextNotNow));
            m_second->show();
            m_message->setText(Text(k_updTextAvailable));
            break;
    }
}

// The order of the tests matters. A running download is cancelled and the dialog stays open;
// otherwise an online page is opened if one is set, then a found update starts its download, and
// whatever is left closes the dialog.
void QVCalcUpdateDialog::OnMainButton() {
    if (m_state == State::Downloading) {
        StopDownload();
        return;
    }
    if (!m_onlineTarget.empty()) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(m_onlineTarget)));
    }
    if (m_state == State::UpdateAvailable && !m_remotePath.empty()) {
        StartDownload();
        return;  // the download's end closes the dialog, or leaves it open on failure
    }
    accept();
}

void QVCalcUpdateDialog::StartDownload() {
    m_state = State::Downloading;
    m_second->hide();
    m_autoCheck->hide();
    m_message->setText(Text(k_updTextDownloading));
    m_progress->setValue(0);
    m_progress->show();
    m_main->setText(Text(k_updTextCancel));
    m_main->setEnabled(true);
    // The same copy goes to the worker, so the limits quoted by FailureText are those the transfer
    // ran with.
    m_server = UpdGetServer();
    // A stop flag shared with the worker: it outlives the dialog, so a cancel still reaches a
    // download whose dialog has been destroyed.
    m_stop = UpdDownloadStarted();
    // The worker leaves its bytes and its end in a record of its own; the dialog looks ten
    // times a second. Nothing of the worker reaches the dialog directly, so a dialog closed
    // meanwhile is never touched.
    auto share = std::make_shared<TDownloadShare>();
    m_download = share;
    const std::string path = m_remotePath;
    const std::string found = m_found;
    UpdWorkerStarted();
    std::thread([share, server = m_server, path, found, stop = m_stop] {
        // Runs on the worker, possibly many times between two polls. Only the latest figures are
        // kept, so the dialog never has a backlog to work through.
        auto progress = [&share](uint64_t done, uint64_t size) {
            std::lock_guard<std::mutex> hold(share->lock);
            share->done = done;
            share->size = size;
            share->progressed = true;
        };
        std::string local;
        TUpdDownload result = UpdDownloadInstaller(
            server, path, found, progress, [stop] { return stop->load(); }, &local);
        // Stopped as it ended (Cancel, the dialog closed, the program's exit): nothing of it
        // is kept.
        if (result == TUpdDownload::Saved && stop->load()) {
            std::error_code ec;
            // Removes the folder holding the file, not just the file. The error_code form does not
            // report failures by exception, which would end the program if it left the thread.
            std::filesystem::remove_all(std::filesystem::path(local).parent_path(), ec);
            result = TUpdDownload::Cancelled;
            local.clear();
        }
        {
            std::lock_guard<std::mutex> hold(share->lock);
            share->result = result;
            share->local = local;
            share->finished = true;
        }
        // Comes after the clean-up and the record, so whoever waits for downloads to end does not
        // go on while files are still being removed.
        UpdDownloadEnded(stop);
        UpdWorkerEnded();
    }).detach();
    m_downloadPoll->start();
}

void QVCalcUpdateDialog::PollDownload() {
    if (!m_download) {
        m_downloadPoll->stop();
        return;
    }
    uint64_t done = 0, size = 0;
    bool progressed = false, finished = false;
    TUpdDownload result = TUpdDownload::Failed;
    std::string local;
    {
        std::lock_guard<std::mutex> hold(m_download->lock);
        std::swap(progressed, m_download->progressed);
        done = m_download->done;
        size = m_download->size;
        finished = m_download->finished;
        result = m_download->result;
        local = m_download->local;
    }
    // Progress goes first, so that bytes arriving together with the end are still shown.
    if (progressed) OnDownloadProgress(done, size);
    if (!finished) return;
    // The timer and the record go before OnDownloaded, whose notice may run a nested event loop; a
    // tick in there would otherwise report the same end twice.
    m_downloadPoll->stop();
    m_download.reset();
    OnDownloaded(result, local);
}

// Only asks for the stop. The state stays Downloading until the worker's end is polled, and
// OnDownloaded then enables the button again.
void QVCalcUpdateDialog::StopDownload() {
    if (m_stop) m_stop->store(true);
    m_main->setEnabled(false);  // until the transfer has ended
}

// accept() and reject() both pass through here, so Not Now, Finish and the Escape key stop a
// transfer too. With none running, m_stop is null and no flag is set.
void QVCalcUpdateDialog::done(int result) {
    StopDownload();
    QDialog::done(result);
}

void QVCalcUpdateDialog::OnDownloadProgress(uint64_t done, uint64_t size) {
    if (m_state != State::Downloading) return;
    // 512 of 2048 bytes gives 51200 / 2048 = 25. A size of 0 counts as complete, which also avoids
    // dividing by zero.
    m_progress->setValue(size ? int(done * 100 / size) : 100);
    m_message->setText(Text(k_updTextDownloading) + "\n" +
                       Text(k_updTextProgress)
                           .arg(QLocale().toString(qulonglong(done)))
                           .arg(QLocale().toString(qulonglong(size))));
}

QString QVCalcUpdateDialog::FailureText(TUpdDownload result) const {
    switch (result) {
        case TUpdDownload::TooSlow:
            return Text(k_updTextTooSlow).arg(m_server.lowSpeedBytes).arg(m_server.lowSpeedSeconds);
        case TUpdDownload::TooLarge:
            return Text(k_updTextTooLarge).arg(QLocale().toString(qulonglong(m_server.maxBytes)));
        case TUpdDownload::SizeMismatch:
            return Text(k_updTextSizeMismatch);
        default:
            return Text(k_updTextDownloadFailed);
    }
}

void QVCalcUpdateDialog::OnDownloaded(TUpdDownload result, const std::string& local) {
    // Dropped first, so that the accept() below, which goes through done() and StopDownload, has
    // no flag left to set.
    m_stop.reset();
    m_main->setEnabled(true);
    m_progress->hide();
    if (result == TUpdDownload::Saved) {
        m_savedPath = local;
        m_progress->setValue(100);
        Notice(Text(k_updTextTitle),
               Text(k_updTextSavedAs).arg(QString::fromStdString(m_savedPath)));
        // Follows the notice and precedes accept(), so the caller's state is saved while the
        // dialog is still open.
        if (UpdState().endAfter) UpdSaveCallerState();
        accept();
        return;
    }
    // After a failure or a cancel the found update is offered again, so the user can retry. Enter
    // leaves the check box alone, so the next line restores what StartDownload hid.
    Enter(State::UpdateAvailable);
    m_autoCheck->setVisible((UpdState().flags & k_updFlagShowBox) != 0);
    // A cancel was the user's own choice and needs no error notice.
    if (result != TUpdDownload::Cancelled) Notice(Text(k_updTextError), FailureText(result));
}

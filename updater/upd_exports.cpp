// The entry points: the check request (background or dialog) and the settings.

#include "updater/upd_exports.h"

#include <QApplication>
#include <QString>
#include <QThread>
#include <thread>

#include "updater/upd_dates.h"
#include "updater/upd_dialog.h"
#include "updater/upd_module_version.h"
#include "updater/upd_search.h"
#include "updater/upd_settings.h"
#include "updater/upd_state.h"
#include "updater/upd_version.h"

namespace {

// A null pointer becomes an empty string; other text must end with a zero unit, since no length is
// passed.
std::string Utf8(const char16_t* text) {
    return text ? QString::fromUtf16(text).toStdString() : std::string();
}

// The automatic check: searches with its retries, silently; only a newer installer shows the
// dialog, on the application's thread.
void StartBackgroundCheck(const TUpdRequestState& request) {
    // Read on the calling thread and copied into the worker along with the request, so later
    // changes to the shared state do not affect a search under way.
    const TUpdServer server = UpdGetServer();
    UpdWorkerStarted();
    std::thread([request, server] {
        std::string found;
        int result =
            UpdSearchWithRetries(server, request.remotePath, request.ownVersion, &found, nullptr);
        if (result == k_updFound) {
            // Recorded before the dialog is queued, and also when no Qt application exists to show
            // one.
            UpdNoteFound(found);
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    app,
                    [request, found] {
                        // Built inside the queued call because widgets may be created only on the
                        // application's thread. Nobody keeps the pointer, so the dialog has to
                        // delete itself on closing.
                        auto* dialog = new QVCalcUpdateDialog(request.productId, request.remotePath,
                                                              request.ownVersion, false);
                        dialog->setAttribute(Qt::WA_DeleteOnClose);
                        dialog->ShowFound(found);
                        dialog->show();
                    },
                    Qt::QueuedConnection);
            }
        }
        UpdWorkerEnded();
    }).detach();
}

// Splits a request by its flags. For example, 0x1 checks only when a check is due, 0x2 checks at
// once, and 0xA checks at once and sets endAfter, with 0x2 left in state.flags. 0x4 has no
// automatic bit, so it opens the dialog with its box shown.
void CheckForUpdate(uint32_t productId, const std::string& remotePath, const std::string& version,
                    uint32_t flags, uint32_t languageId) {
    // Starts from the current state, so fields not assigned here, such as an earlier find, carry
    // over.
    TUpdRequestState state = UpdState();
    state.flags = flags & 0x7;
    state.endAfter = (flags & k_updFlagEndAfter) != 0;
    state.languageId = languageId;
    if (flags & k_updFlagAutomatic) {
        // Must precede the settings reads below, which work on the selected product.
        UpdSelectProduct(productId);
        state.productId = productId;
        state.ownVersion = UpdOwnVersion(version);
        state.remotePath = remotePath;
        UpdSetState(state);
        if ((flags & k_updFlagCheckNow) ||
            (UpdGetAutoCheck() && UpdDaysUntil(UpdGetNextDate()) == 0)) {
            StartBackgroundCheck(state);
            // Moved as soon as the search starts, whatever its outcome: with a frequency of 7, a
            // failed check is not due again for a week.
            UpdSetNextDate(UpdTodayPlus(UpdGetFrequency()));
        }
        return;
    }
    // The product, path and version are not stored on this route; the dialog takes them as
    // arguments and selects the product itself.
    UpdSetState(state);
    // The dialog needs the caller's application and must run on its thread.
    QCoreApplication* app = QCoreApplication::instance();
    // The cast gives null both for no application and for one without widgets, and the test stops
    // there, before app->thread() is read.
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) return;
    QVCalcUpdateDialog dialog(productId, remotePath, version, true);
    // May come before exec(): results are queued and wait for the event loop that exec() runs.
    // When the dialog leaves scope, its destructor sets the next check date.
    dialog.StartCheck();
    dialog.exec();
}

}  // namespace

void QVCheckForUpdateW(uint32_t productId, const char16_t* remotePath, const char16_t* version,
                       uint32_t flags, uint32_t languageId) {
    CheckForUpdate(productId, Utf8(remotePath), Utf8(version), flags, languageId);
}

void QVCheckForUpdateA(uint32_t productId, const char* remotePath, const char* version,
                       uint32_t flags, uint32_t languageId) {
    // Null becomes an empty string, as in the UTF-16 entry; building a std::string from a null
    // pointer would be undefined.
    CheckForUpdate(productId, remotePath ? remotePath : "", version ? version : "", flags,
                   languageId);
}

int QVGetModuleVersionStringA(char* buffer, int capacity) {
    return UpdModuleVersionA(UpdModuleVersion(), buffer, capacity);
}

int QVGetModuleVersionStringW(char16_t* buffer, int capacity) {
    return UpdModuleVersionW(UpdModuleVersion(), buffer, capacity);
}

// Like the other per-product calls below, selects the product first, and that product stays
// selected after the call returns.
int QVSetAutoUpdateCheck(uint32_t productId, uint32_t on) {
    UpdSelectProduct(productId);
    return UpdSetAutoCheck(on);
}

int QVGetAutoUpdateCheck(uint32_t productId) {
    UpdSelectProduct(productId);
    return UpdGetAutoCheck() ? 1 : 0;
}

int QVSetUpdateFrequency(uint32_t productId, uint32_t days) {
    UpdSelectProduct(productId);
    return UpdSetFrequency(days);
}

uint32_t QVGetUpdateFrequency(uint32_t productId) {
    UpdSelectProduct(productId);
    return UpdGetFrequency();
}

uint32_t QVGetNextUpdateDays(uint32_t productId) {
    UpdSelectProduct(productId);
    return UpdDaysUntil(UpdGetNextDate());
}

int QVSetNextUpdateDays(uint32_t productId, uint32_t days) {
    UpdSelectProduct(productId);
    // The count is capped before it is added to today, so even the largest uint32_t gives a date
    // no more than k_updMaxDays ahead.
    return UpdSetNextDate(UpdTodayPlus(days < k_updMaxDays ? days : k_updMaxDays));
}

void QVSetSaveStateCallback(void (*saveState)()) { UpdSetSaveState(saveState); }

// Blocks the calling thread while it waits. Download workers clean up and report their end
// themselves, so no event loop has to run meanwhile.
int QVCancelUpdateDownloads(int milliseconds) { return UpdCancelDownloads(milliseconds) ? 1 : 0; }

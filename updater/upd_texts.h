// The update dialog's texts in the seven languages, chosen by a full language identifier
// (1031 German, 1034 Spanish, 1036 French, 1040 Italian, 1043 Dutch, 2052 Chinese; any other
// English).
#pragma once

#include <cstdint>

enum TUpdTextId : int {
    k_updTextGetIt = 1,
    k_updTextNotNow,
    k_updTextAvailable,
    k_updTextCheckOnline,
    k_updTextNoConnection,
    k_updTextFinish,
    k_updTextNoUpdate,
    k_updTextRetry,  // "%i": the retry number
    k_updTextCancel,
    k_updTextConnecting,
    k_updTextError,
    k_updTextDownloading,
    k_updTextTitle,
    k_updTextAutoCheck,
    k_updTextNoServer,
    k_updTextSavedAs,   // "%1": where the installer was saved
    k_updTextProgress,  // "%1", "%2": the bytes so far and the file's size
    k_updTextTooSlow,   // "%1", "%2": the speed floor in bytes a second and its seconds
    k_updTextTooLarge,  // "%1": the largest size accepted
    k_updTextSizeMismatch,
    k_updTextDownloadFailed,
    k_updTextCount = k_updTextDownloadFailed,
};

// UTF-8 text; index outside 1..k_updTextCount gives the empty text.
const char* UpdText(uint32_t languageId, int index);

// libcurl, opened on the first transfer rather than linked: the program that carries the
// update checker starts without libcurl and the TLS and network libraries it pulls in.
#pragma once

#include <curl/curl.h>

// The libcurl calls the FTP transport makes.
struct TUpdCurl {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easyPerform)(CURL* curl);
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...);
    void (*easyCleanup)(CURL* curl);
    char* (*easyEscape)(CURL* curl, const char* text, int length);
    void (*free)(void* pointer);
};

// The calls, with curl_global_init done once; null when libcurl cannot be opened (then
// there is no connection to be had). Safe to call from any thread.
const TUpdCurl* UpdCurl();

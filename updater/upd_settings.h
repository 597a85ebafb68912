// The update checker's settings: the per-product values of the automatic check and the
// update server's address, kept in the window's settings file. The product named last selects
// the group every later call reads and writes, for the whole process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr uint32_t k_updDefaultFrequency = 30;
inline constexpr uint32_t k_updMaxDays = 120;

// Where the settings live; empty puts back the window's own settings file.
void UpdSetSettingsFile(const std::string& path);

// Selects the product's group ("UpdateCheck/51"); ids are 16-bit.
void UpdSelectProduct(uint32_t productId);
// The selected group: "CheckForUpdates" until a product was named.
std::string UpdCurrentGroup();

bool UpdGetAutoCheck();
bool UpdSetAutoCheck(uint32_t on);
uint32_t UpdGetFrequency();
// Stores min(days, 120).
bool UpdSetFrequency(uint32_t days);
uint16_t UpdGetNextDate();
bool UpdSetNextDate(uint16_t dosDate);

// The update server: host (empty: none configured), port, and a folder that replaces the
// folder of the installer's path when given; the page "Check Online" opens (http or https
// only; empty: none). The settings file's "UpdateServer" group wins over what the build names.
// A download slower than lowSpeedBytes a second for lowSpeedSeconds, or of a file announced
// larger than maxBytes, is stopped (the settings may name other limits).
inline constexpr uint32_t k_updLowSpeedBytes = 1024;
inline constexpr uint32_t k_updLowSpeedSeconds = 30;
inline constexpr uint64_t k_updMaxBytes = uint64_t(1) << 30;
struct TUpdServer {
    std::string host;
    int port = 21;
    std::string folder;
    std::string page;
    uint32_t lowSpeedBytes = k_updLowSpeedBytes;
    uint32_t lowSpeedSeconds = k_updLowSpeedSeconds;
    uint64_t maxBytes = k_updMaxBytes;
};
TUpdServer UpdGetServer();

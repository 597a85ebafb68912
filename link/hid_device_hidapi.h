// The real USB HID devices: the opener THidLink and TStreamerDevice use on this machine
// (hidapi over hidraw; without hidapi in the build it finds nothing).
#pragma once

#include <cstdint>
#include <memory>

#include "link/link_hid.h"

std::unique_ptr<THidDevice> HidOpenDevice(std::uint16_t vendor, std::uint16_t product);

// The data streamer's sensor knowledge: identification ranges, the per-sensor configuration
// nibble and speed class, names, units, raw ranges, default window classes and the
// conversion of a raw 12-bit count into the sensor's quantity (linear rows and probe curves).
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr int k_streamSensorCount = 67;
inline constexpr int k_streamNoSensor = 255;
inline constexpr int k_streamRawMax = 4095;

// The sensor index (0-66) that a 12-bit identification value names; 255 for none.
int StreamSensorFromId(int id);
// The configuration nibble and speed class of a sensor (0-66).
int StreamConfigNibble(int sensor);
int StreamSpeedClass(int sensor);
// The sensor's name (text id) and unit (empty for none).
std::uint32_t StreamSensorNameId(int sensor);
const char16_t* StreamSensorUnit(int sensor);
// The default time window of a sensor in milliseconds (its length class); 255 = no sensor.
std::uint32_t StreamSensorWindowMs(int sensor);
// The raw range a sensor spans and whether the plot draws it upside down.
void StreamSensorRawRange(int sensor, int& lo, int& hi);
bool StreamSensorInverted(int sensor);
// raw -> the sensor's quantity, rounded to 4 places, tiny values read as 0. Sensors outside
// 0-63 read with row 0.
TDecimal StreamConvert(int sensor, int raw);

// The next start of a scheduled activity as the command line gives it: the
// SETSTARTTIME word, a date yyyymmdd from the year 2000 on, then an hour
// 0-23. Patrol read and the consistency-check schedule share it.
#pragma once

#include <ctime>

#include "cli/Token.h"
#include "core/ArrayList.h"

// For the SETSTARTTIME word at index: marks it and the two numbers used and
// stores year, month, day and hour in *start (minutes and seconds 0, the
// other fields left as they were). kFailed when a number is missing or the
// date or hour is not one the calendar has.
uint32_t takeStartTime(ArrayList<Token*>* tokens, unsigned char index, tm* start);

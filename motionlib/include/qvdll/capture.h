#pragma once
/* Data capture: the card samples chosen signals every servo period into two buffers of its
 * program memory; the host collects one buffer's words at a time and can unpack them. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* One capture item. words: 0..3 per sample, 0 ends the list. type: how QV_GetSpy unpacks a
 * two-word sample (0 Fix16 as a double, else a 32-bit integer) or a three-word one (0 Fix48,
 * 1 card float). */
typedef struct SpyItem {
    uint16_t signal;
    uint16_t words;
    uint16_t type;
} SpyItem;

/* SpySignal: the signals the card samples (SpyItem.signal) of the axis the capture mode word
 * names. Two words give a signed 32-bit value, low half first (positions and the error in
 * pulses, velocities and the acceleration in Fix16 per servo period), one word its low half,
 * three words its card float. */
enum SpySignal {
    SpyAtlPos = 0x10,  /* actual position */
    SpyAtlVel = 0x11,  /* actual velocity */
    SpyPosErr = 0x12,  /* position error: profile position - actual position */
    SpyPrflPos = 0x13, /* profile position */
    SpyPrflVel = 0x14, /* profile velocity */
    SpyPrflAcc = 0x15  /* profile acceleration */
};

enum {
    /* The capture mode word of axis n (1..4) is QV_SPY_MODE_AXIS1 + QV_SPY_NEXT_AXIS * (n - 1);
     * any other mode names axis 1. A signal plus QV_SPY_NEXT_AXIS * k (k = 1..3) samples the
     * k-th axis after the named one, cyclically. */
    QV_SPY_MODE_AXIS1 = 0x500,
    QV_SPY_NEXT_AXIS = 0x100,
    QV_SPY_ITEMS = 9,         /* items in a list */
    QV_SPY_READ_WORDS = 3400, /* words a read delivers at most */
    QV_SPY_ROW = 1960         /* doubles per item row of QV_GetSpy */
};

/* 1 starts sampling, 0 stops it. */
QVDLL_API CmdResult QV_SetSpyOn(int16_t on);
/* mode: the card's capture mode word; items: QV_SPY_ITEMS of them. */
QVDLL_API CmdResult QV_SetSpyItem(int16_t mode, const SpyItem* items);
/* Copies the words of the buffer the card has ready (buffer: QV_SPY_READ_WORDS words); the
 * number of words, 0 when there is nothing new. Not a result code. */
QVDLL_API int16_t QV_ReadData(int16_t* buffer);
/* Reads like QV_ReadData and unpacks the samples per item into out (QV_SPY_ITEMS rows of
 * QV_SPY_ROW doubles; one-word and two-word integer items fill their row seen as 32-bit
 * integers). The number of samples, or 1 when an item asks for more than three words or for
 * an unknown three-word type. */
QVDLL_API CmdResult QV_GetSpy(const SpyItem* items, double* out);

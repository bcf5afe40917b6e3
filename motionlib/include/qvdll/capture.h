#pragma once
/* Data capture: the card samples chosen signals every servo period into two buffers of its
 * program memory; the host collects one buffer's words at a time and can unpack them.
 * The signal codes are the card's, listed with its protocol in qv720/protocol.h. */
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

enum {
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

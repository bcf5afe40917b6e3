/* padlink: the client library of the USB keypad board (keys, a four-line LCD, LEDs).
 *
 * Every function returns a 32-bit BOOL (TK51r_GetBoardCount: the count) and reports an error
 * through the thread's last-error code: 1 when the library is not initialised, 87 for a bad
 * argument, 8 when it ran out of memory (a TK51r_Init that fails so leaves it not initialised),
 * otherwise the code left by the failing system call. No function throws. Board arrival and
 * removal notices reach the callback given to TK51r_Init on the thread that called it, while
 * that thread runs its message loop. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* (user value given to TK51r_Init, event, 0); the result is ignored. */
typedef int32_t (*BoardNotifyProc)(uint32_t userData, uint32_t event, uint32_t reserved);

enum { TK51R_BOARD_ARRIVED = 3, TK51R_BOARD_REMOVED = 4 };
enum { TK51R_LED_ON = 0, TK51R_LED_OFF = 1, TK51R_LED_FLASH = 2 };

/* The board record: text in the ANSI code page (UTF-8 here), each field NUL-terminated. */
#pragma pack(push, 1)
typedef struct BOARDINFO {
    char DevicePath[260]; /* left zero by TK51r_GetBoardInfo */
    char String1[255];    /* USB string descriptors of the board */
    char String2[255];
    char String3[255];
    char String6[255];
} BOARDINFO;
#pragma pack(pop)

int32_t TK51r_Init(uint32_t reserved, BoardNotifyProc callback, uint32_t userData);
int32_t TK51r_Uninit(uint32_t reserved);
int32_t TK51r_GetBoardCount(void);
int32_t TK51r_GetBoardInfo(int32_t index, BOARDINFO* info);
/* Opens the first board. */
int32_t TK51r_Open(void** handle);
int32_t TK51r_Close(void* handle);
int32_t TK51r_LED(void* handle, int32_t mode);
/* line 1..4; the first min(length, 16) bytes of text, blank-filled to 16. */
int32_t TK51r_WriteLCD(void* handle, uint16_t line, const uint8_t* text, uint16_t length);
/* lengthAddress: length in the high 16 bits, address in the low; buffer of 4 bytes. FALSE with
 * last error 121 when the board sent no code in four reads. */
int32_t TK51r_ReadCode(void* handle, uint32_t lengthAddress, void* buffer);
int32_t TK51r_GetKey(void* handle, uint8_t* key);
int32_t TK51r_SetCommand(void* handle, uint16_t command);

#ifdef __cplusplus
}
static_assert(sizeof(BOARDINFO) == 1280);
static_assert(offsetof(BOARDINFO, String1) == 260 && offsetof(BOARDINFO, String2) == 515 &&
              offsetof(BOARDINFO, String3) == 770 && offsetof(BOARDINFO, String6) == 1025);
#endif

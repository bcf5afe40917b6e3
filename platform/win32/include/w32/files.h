#pragma once
// User-mode file and device calls, reaching the stand-in kernel's object namespace.
#include "kern/status.h"
#include "w32/types.h"

namespace w32 {

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize, void* outBuffer,
                     DWORD outBufferSize, DWORD* bytesReturned, void* overlapped);
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
BOOL CloseHandle(HANDLE object);

DWORD GetLastError();
void SetLastError(DWORD error);
// The Win32 error code Windows gives for a failing NT status.
DWORD ErrorFromStatus(kern::NTSTATUS status);

void Sleep(DWORD milliseconds);
DWORD GetTickCount();

}  // namespace w32

// "Secure" map files: an 80-character machine tag followed by the base64 text
// of the map's JSON text (with its terminating zero byte). Loading refuses
// data whose tag is not this machine's, so a file copied from another machine
// loads as nothing.
//
// This is obfuscation, not security: the tag is derived from the machine id
// (/etc/machine-id on Linux, else a network hardware address) by a fixed public rule and the payload is merely
// base64, so anyone can read, change and re-tag such a file.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t DS_SECURE_TAG_LENGTH = 80;

// The device identifier: 40 lower-case hexadecimal digits, the SHA-1 of the
// machine id, or without a readable machine id the SHA-1 of the hardware
// address of the first network interface ("%02X:..." text). Empty when the
// machine has neither; secure files can then be neither written nor read.
std::string DsSecure_DeviceId();
// Replaces the identifier source (tests); null goes back to the machine's.
void DsSecure_SetDeviceIdForTesting(const char* id);
// Reads the machine id and the interfaces below this folder in place of
// "/" (tests); null goes back to the machine's own files.
void DsSecure_SetSystemRootForTesting(const char* root);
// The 80-character tag of an identifier, and of this machine ("" without one).
std::string DsSecure_TagFor(const std::string& deviceId);
std::string DsSecure_MachineTag();
// True when the first 80 bytes equal this machine's tag.
bool DsSecure_CheckTag(const char* data, int32_t length);

// The stored form of a map (a missing map stores "{ }"); "" without a tag.
std::string DsSecure_Encode(int32_t mapId);
// A new map from the stored form, or -1 (wrong tag, damaged data).
int32_t DsSecure_Decode(const char* data, int32_t length);

// The typed forms of the built-ins.
// 0 when saved; -1 after a debug-console message when the machine has no
// id to tag the file with or the file cannot be written.
int32_t DsSecure_Save(int32_t mapId, const char* name);
int32_t DsSecure_Load(const char* name);                 // map id or -1
int32_t DsSecure_SaveBuffer(int32_t mapId, int32_t bufferId);
int32_t DsSecure_LoadBuffer(int32_t bufferId);

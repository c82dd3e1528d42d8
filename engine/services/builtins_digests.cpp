// base64_encode / base64_decode and the md5_ and sha1_ digests.
#include <string>

#include "script/vm/arguments.h"
#include "services/text_digests.h"
#include "services/zoko_builtins.h"

namespace builtins_digests_detail {

// Turns script text into base64 or into MD5 and SHA-1 digests and hands the answer back through
// this one helper. Each built-in reads its first argument, passes it to a text or digest function
// and stores the returned string. The helper passes no length, so a result ends at its first 0
// byte.
void Text(RValue* r, const std::string& text) { RValue_SetString(r, text.c_str()); }

}  // namespace builtins_digests_detail

using builtins_digests_detail::Text;

void F_Base64Encode(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { Text(r, Text_Base64Encode(ZoGetString(a, 0))); }
void F_Base64Decode(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { Text(r, Text_Base64Decode(ZoGetString(a, 0))); }

void F_MD5StringUTF8(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // The size leaves out the closing 0 byte, so the digest covers just the text's own bytes.
    const std::string s = ZoGetString(a, 0);
    Text(r, Digest_MD5Hex(s.data(), s.size()));
}

void F_MD5StringUnicode(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // The string serves as a byte buffer here: size() counts bytes, not characters, and the digest
    // is taken over the converted units.
    const std::string units = Digest_UTF16Units(ZoGetString(a, 0));
    Text(r, Digest_MD5Hex(units.data(), units.size()));
}

void F_SHA1StringUTF8(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const std::string s = ZoGetString(a, 0);
    Text(r, Digest_SHA1Hex(s.data(), s.size()));
}

void F_SHA1StringUnicode(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const std::string units = Digest_UTF16Units(ZoGetString(a, 0));
    Text(r, Digest_SHA1Hex(units.data(), units.size()));
}

void F_MD5File(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { Text(r, Digest_MD5File(ZoGetString(a, 0))); }
void F_SHA1File(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { Text(r, Digest_SHA1File(ZoGetString(a, 0))); }

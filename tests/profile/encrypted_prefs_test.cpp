/*
 * Checks the encrypted store against the plain store beneath it. Names are encrypted the same way
 * each time, so a key can be found again, while each value is stored as Base64 of a 16-byte IV and
 * its ciphertext, followed by "!" and a type letter. The fixture's Raw and SetRaw reach the stored
 * text under the encrypted name, which lets tests measure it, put back an older text or plant a
 * damaged one before reading through the typed getters. A getter that cannot use the text returns
 * the caller's default.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/crypto.h"
#include "support/game/profile_world.h"

using profile_test::ProfileWorld;

namespace {

class EncryptedStore : public ::testing::Test {
 protected:
  // Declared before prefs, because members are initialised in order of declaration and prefs is a
  // reference taken from w.
  ProfileWorld w;
  EncryptedPrefs& prefs = w.Encrypted();

  // The stored text under a key's stored name, as the plain store holds it.
  std::string Raw(const std::string& key) { return w.store.GetString(prefs.EncryptKey(key), "<none>"); }
  // Encrypts the name but writes the text as given, so a test can plant entries that the setters
  // would never produce.
  void SetRaw(const std::string& key, const std::string& text) { w.store.SetString(prefs.EncryptKey(key), text); }
};

}  // namespace

TEST_F(EncryptedStore, StoredNamesAreFixedForAKeyAndNameIv) {
  // Computed independently (openssl enc -aes-128-cbc) for key "0123456789abcdef", IV 00..0f.
  EXPECT_EQ(prefs.EncryptKey("Coin"), "I7yXy2O2qOsCYJ0mAgcBxk==");
  // This name is exactly 16 bytes, so padding adds a whole extra block: 32 bytes of ciphertext, 44
  // Base64 characters. "Coin" fits into one block and gives 24.
  EXPECT_EQ(prefs.EncryptKey("HumanCharacter12"), "Hzzp8qCZvZMyw5cpTCBYBsAkSaHt0TVbT6tzjLGGDO1=");
  prefs.SetInt("Coin", 5);
  EXPECT_TRUE(w.store.HasKey("I7yXy2O2qOsCYJ0mAgcBxk=="));
  EXPECT_FALSE(w.store.HasKey("Coin")) << "the plain key name never reaches the store";
}

TEST_F(EncryptedStore, ReadsValuesWrittenByAnotherBuild) {
  // Base64(IV' 0f0e..00 + AES-128-CBC of the little-endian plaintext), from openssl.
  SetRaw("Coin", "Dw4NDAsKCQgHBgUEAwIBACEGqJU9aKHkj8JFmF4T/pk=!I");
  SetRaw("D", "Dw4NDAsKCQgHBgUEAwIBAHrJfUDG2Z1KBkvBmSF9fgo=!D");
  SetRaw("S", "Dw4NDAsKCQgHBgUEAwIBAAaOhii17KQWZulheKREJlw=!s");
  SetRaw("Block", "Dw4NDAsKCQgHBgUEAwIBACNuRhKdq0fjrQjbdoW5u2k=!S");
  SetRaw("B", "Dw4NDAsKCQgHBgUEAwIBAGIdzGUbqzzjr6PYcm4o3w0=!B");
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
  EXPECT_EQ(prefs.GetDouble("D"), 1.5);
  EXPECT_EQ(prefs.GetShort("S"), -32768);
  EXPECT_EQ(prefs.GetString("Block"), "GM");
  EXPECT_TRUE(prefs.GetBool("B"));
}

TEST_F(EncryptedStore, EveryTypeRoundTripsItsExtremes) {
  // The default passed to the getters is 7, which is none of the values tested, so a failed read
  // cannot pass as a good one.
  for (int32_t v : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0}) {
    prefs.SetInt("k", v);
    EXPECT_EQ(prefs.GetInt("k", 7), v);
  }
  for (int16_t v : {int16_t{-32768}, int16_t{32767}, int16_t{-1}}) {
    prefs.SetShort("k", v);
    EXPECT_EQ(prefs.GetShort("k", 7), v);
  }
  for (int64_t v : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), int64_t{-1}}) {
    prefs.SetLong("k", v);
    EXPECT_EQ(prefs.GetLong("k", 7), v);
  }
  const uint64_t nanWithPayload = 0x7FF8'0000'DEAD'BEEFull;
  for (double v : {1e308, -0.0, std::numeric_limits<double>::denorm_min(), std::bit_cast<double>(nanWithPayload)}) {
    prefs.SetDouble("k", v);
    // Compared as bits, because a NaN is unequal even to itself and -0.0 equals 0.0; a plain
    // comparison would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<uint64_t>(prefs.GetDouble("k", 7)), std::bit_cast<uint64_t>(v)) << v;
  }
  const uint32_t floatNan = 0x7FC0'1234u;
  for (float v :
       {std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(), std::bit_cast<float>(floatNan)}) {
    prefs.SetFloat("k", v);
    EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat("k", 7)), std::bit_cast<uint32_t>(v)) << v;
  }
  for (bool v : {true, false}) {
    prefs.SetBool("k", v);
    // The default is the opposite of the stored value, so falling back to it is noticed for both
    // true and false.
    EXPECT_EQ(prefs.GetBool("k", !v), v);
  }
  // The explicit length 3 keeps the zero byte and the "b" after it; built from the literal alone,
  // the string would end after "a". The 16-byte text covers the case where padding fills a block
  // of its own.
  for (std::string v : {std::string(), std::string("0123456789abcdef"), std::string("좀비 ゾンビ 🧟 é"),
                        std::string("a\0b", 3)}) {
    prefs.SetString("k", v);
    EXPECT_EQ(prefs.GetString("k", "default"), v);
  }
}

TEST_F(EncryptedStore, StoredLengthsFollowTheBlockCount) {
  struct Case {
    std::string key;
    size_t nameLength;
  };
  // Padding always adds 1 to 16 bytes. So 0 and 15 bytes become one block (16 bytes, 24 Base64
  // characters), while 16 and 31 bytes become two (32 bytes, 44 characters).
  for (const Case& c : {Case{"", 24}, Case{"123456789012345", 24}, Case{"1234567890123456", 44},
                        Case{"1234567890123456789012345678901", 44}}) {
    std::string name = prefs.EncryptKey(c.key);
    EXPECT_EQ(name.size(), c.nameLength) << c.key;
    if (c.nameLength == 24) {
      EXPECT_TRUE(name.ends_with("==")) << c.key;
    }
  }
  prefs.SetString("s0", "");
  prefs.SetString("s15", std::string(15, 'x'));
  prefs.SetString("s16", std::string(16, 'x'));
  prefs.SetString("s31", std::string(31, 'x'));
  prefs.SetString("u16", "é1234567890123a");  // 15 characters, 16 bytes
  prefs.SetInt("i", -1);
  prefs.SetDouble("d", 1.0);
  prefs.SetBool("b", true);
  // One block: 16 bytes of IV plus 16 of ciphertext make 32, which is 44 Base64 characters, plus 2
  // for the suffix. With two blocks it is 48 bytes, 64 characters and a total of 66.
  EXPECT_EQ(Raw("s0").size(), 46u);
  EXPECT_EQ(Raw("s15").size(), 46u);
  EXPECT_EQ(Raw("s16").size(), 66u);
  EXPECT_EQ(Raw("s31").size(), 66u);
  EXPECT_EQ(Raw("u16").size(), 66u) << "the length counts bytes, not characters";
  EXPECT_EQ(Raw("i").size(), 46u);
  EXPECT_EQ(Raw("d").size(), 46u);
  EXPECT_TRUE(Raw("s0").ends_with("!S"));
  EXPECT_TRUE(Raw("i").ends_with("!I"));
  EXPECT_TRUE(Raw("b").ends_with("!B"));
}

TEST_F(EncryptedStore, AnotherTypeGivesTheDefault) {
  prefs.SetInt("Coin", 5);
  // The type letter has to match the getter: nothing is converted, not even an int read as a long.
  EXPECT_EQ(prefs.GetString("Coin", "x"), "x");
  EXPECT_EQ(prefs.GetFloat("Coin", 2.5f), 2.5f);
  EXPECT_EQ(prefs.GetLong("Coin", 9), 9);
  prefs.SetString("Name", "abc");
  prefs.SetShort("Name", 12);  // replaces the string; "!s" is not "!S"
  EXPECT_EQ(prefs.GetString("Name", "d"), "d");
  EXPECT_EQ(prefs.GetShort("Name"), 12);
  EXPECT_TRUE(prefs.HasKey("Name"));
}

TEST_F(EncryptedStore, TheSameValueTwiceGivesTwoTextsThatBothRead) {
  prefs.SetInt("Coin", 150);
  std::string first = Raw("Coin");
  prefs.SetInt("Coin", 150);
  std::string second = Raw("Coin");
  // The texts differ although key and value are the same, since the IV is stored with each value
  // and changes from one write to the next. The older text carries its own IV, so it still reads
  // after being put back.
  EXPECT_NE(first, second);
  EXPECT_EQ(prefs.GetInt("Coin"), 150);
  SetRaw("Coin", first);
  EXPECT_EQ(prefs.GetInt("Coin"), 150);
}

TEST_F(EncryptedStore, AbsentKeysHasDeleteAndDeleteAll) {
  EXPECT_EQ(prefs.GetInt("Level", 1), 1);
  // Without a default argument, the getters fall back to 0, the empty string and false.
  EXPECT_EQ(prefs.GetInt("Level"), 0);
  EXPECT_EQ(prefs.GetString("Name"), "");
  EXPECT_FALSE(prefs.GetBool("Flag"));
  EXPECT_FALSE(prefs.HasKey("Level"));
  prefs.SetInt("Level", 3);
  prefs.SetString("Name", "n");
  w.store.SetInt("ServerSelect", 4);
  prefs.DeleteKey("Level");
  EXPECT_FALSE(prefs.HasKey("Level"));
  EXPECT_TRUE(prefs.HasKey("Name"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("Name"));
  EXPECT_FALSE(w.store.HasKey("ServerSelect")) << "delete-all clears the plain settings too";
}

TEST_F(EncryptedStore, UnreadableEntriesGiveTheDefault) {
  prefs.SetInt("good", 77);
  std::string good = Raw("good");
  // Cuts off the two suffix characters and leaves the 44 characters of Base64.
  std::string body = good.substr(0, good.size() - 2);
  crypto::Bytes bytes = *crypto::Base64Decode(body);
  crypto::Bytes padBroken = bytes;
  // In CBC the first plaintext block is XORed with the IV, so changing IV byte 15 changes
  // plaintext byte 15 alone. An int takes 4 bytes and is padded with 12, so the pad length 0x0C
  // turns into 0xF3, far more than a block can hold.
  padBroken[15] ^= 0xFF;  // flips the last plaintext byte, the pad length
  auto b64 = [](const crypto::Bytes& b) { return crypto::Base64Encode(b); };
  prefs.SetBool("oneByte", true);
  // A valid ciphertext of the wrong length for an int: it decrypts and unpads without error, so
  // only a check on the plaintext size can refuse it.
  std::string oneByteBody = Raw("oneByte").substr(0, 44);
  prefs.SetString("twoBytes", "ab");
  std::string twoByteBody = Raw("twoBytes").substr(0, 44);

  struct Case {
    const char* what;
    std::string text;
  };
  // Most rows keep the rest of the text valid, so that each reaches a different check. The line
  // break, for instance, replaces one character and leaves the length at 44. The huge text is
  // well-formed Base64 of 65540 characters, but it decodes to 49155 bytes, 3 more than a whole
  // number of blocks.
  const Case cases[] = {
      {"empty", ""},
      {"suffix only", "!I"},
      {"other case of the suffix", body + "!i"},
      {"no suffix", body},
      {"not Base64", "abc!I"},
      {"padding inside", "A=AA" + body.substr(4) + "!I"},
      {"foreign characters", "@@@@!I"},
      {"line break", body.substr(0, 40) + "\n" + body.substr(41) + "!I"},
      {"shorter than an IV", b64(crypto::Bytes(8, 1)) + "!I"},
      {"an IV and nothing else", b64(crypto::Bytes(bytes.begin(), bytes.begin() + 16)) + "!I"},
      {"not whole blocks", b64(crypto::Bytes(bytes.begin(), bytes.end() - 1)) + "!I"},
      {"bad padding", b64(padBroken) + "!I"},
      {"plaintext of one byte", oneByteBody + "!I"},
      {"plaintext of two bytes", twoByteBody + "!I"},
      {"huge garbage", std::string((1 << 16) + 4, 'A') + "!I"},
  };
  for (const Case& c : cases) {
    // Every row is planted under the same key and read with a default of -5, which no earlier
    // write in this test stored.
    SetRaw("Coin", c.text);
    EXPECT_EQ(prefs.GetInt("Coin", -5), -5) << c.what;
  }
  SetRaw("D", oneByteBody + "!D");
  EXPECT_EQ(prefs.GetDouble("D", 2.0), 2.0) << "4 bytes short of a double";
  SetRaw("L", twoByteBody + "!L");
  EXPECT_EQ(prefs.GetLong("L", 3), 3);
  SetRaw("s", oneByteBody + "!s");
  EXPECT_EQ(prefs.GetShort("s", 4), 4);
  // The name is right, but the plain store holds an int there and not a text, so there is nothing
  // to decrypt.
  w.store.SetInt(prefs.EncryptKey("plain"), 12);
  EXPECT_EQ(prefs.GetInt("plain", 6), 6) << "a plain int entry under the stored name";
}

TEST_F(EncryptedStore, StringsReadBackAsValidUtf8) {
  prefs.SetString("n", std::string("ok\xFF\xC0\x80", 5));
  // Each of the three invalid bytes comes back as its own U+FFFD (EF BF BD), so the 5 bytes
  // written are read as 11. The valid "ok" before them is kept.
  EXPECT_EQ(prefs.GetString("n"), "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

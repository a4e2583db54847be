/*
 * The tests check AES-128 in CBC mode against a published vector, then its padding at block edges
 * and its refusal of unreadable input. Random bytes and little-endian packing are checked after
 * that. The hex helpers build the shared key, IV and texts once, before any test runs, and the
 * tests only read them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/crypto.h"

namespace {

// Two digits make one byte, so "0a10" gives 10 and 16. An odd last digit is dropped, and std::stoi
// throws if a pair doesn't start with a hex digit.
crypto::Bytes FromHex(const std::string& hex) {
  crypto::Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The hex must not hold more bytes than the array, since std::copy doesn't check the room. Fewer
// bytes leave zeros at the end.
template <class A>
A ArrayFromHex(const std::string& hex) {
  crypto::Bytes b = FromHex(hex);
  A a{};
  std::copy(b.begin(), b.end(), a.begin());
  return a;
}

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt.
const auto kNistKey = ArrayFromHex<crypto::Aes128Key>("2b7e151628aed2a6abf7158809cf4f3c");
const auto kNistIv = ArrayFromHex<crypto::AesIv>("000102030405060708090a0b0c0d0e0f");
const crypto::Bytes kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const crypto::Bytes kNistCipher = FromHex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

}  // namespace

TEST(Aes128Cbc, MatchesTheNistVectorAndAddsOneBlockOfPadding) {
  crypto::Bytes out = crypto::Aes128CbcEncrypt(kNistKey, kNistIv, kNistPlain);
  ASSERT_EQ(out.size(), kNistPlain.size() + 16) << "a whole block of PKCS#7 padding follows an aligned text";
  // Only the first 64 of the 80 bytes are compared, because the published vector has no padding
  // block.
  EXPECT_EQ(crypto::Bytes(out.begin(), out.begin() + 64), kNistCipher);
  auto back = crypto::Aes128CbcDecrypt(kNistKey, kNistIv, out);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, kNistPlain);
}

TEST(Aes128Cbc, CiphertextLengthIsTheNextWholeBlock) {
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
    crypto::Bytes plain(n, 0x41);
    crypto::Bytes out = crypto::Aes128CbcEncrypt(kNistKey, kNistIv, plain);
    // Padding adds 1 to 16 bytes, never none: 15 bytes become 16, while 16 become 32 and an empty
    // text becomes 16.
    EXPECT_EQ(out.size(), 16 * (n / 16 + 1)) << n;
    EXPECT_EQ(crypto::Aes128CbcDecrypt(kNistKey, kNistIv, out), plain) << n;
  }
}

TEST(Aes128Cbc, UnreadableCiphertextGivesNoValue) {
  // Four bytes are padded to a single block of 16, so index 15 below is the last byte of the
  // ciphertext.
  crypto::Bytes good = crypto::Aes128CbcEncrypt(kNistKey, kNistIv, FromHex("05000000"));
  crypto::Bytes badPadding = good;
  badPadding[15] ^= 0xFF;                // the last byte decrypts to a pad length above 16
  crypto::Bytes unpadded = kNistCipher;  // aligned, but its last block is not PKCS#7 padding
  // The first four fail on length alone, being empty or not whole blocks. The last two have a
  // valid length, so only the padding check can refuse them.
  const crypto::Bytes cases[] = {
      {},      crypto::Bytes(15, 1), crypto::Bytes(17, 1), crypto::Bytes(good.begin(), good.end() - 1), badPadding,
      unpadded};
  for (const auto& c : cases) EXPECT_FALSE(crypto::Aes128CbcDecrypt(kNistKey, kNistIv, c)) << c.size();
}

TEST(RandomSource, GivesTheAskedLengthAndFreshBytesEachTime) {
  EXPECT_TRUE(crypto::RandomBytes(0).empty());
  crypto::Bytes a = crypto::RandomBytes(32), b = crypto::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two independent draws of 32 bytes are equal with a chance of 1 in 2^256, so this doesn't fail
  // by accident.
  EXPECT_NE(a, b);
  EXPECT_NE(crypto::RandomIv(), crypto::RandomIv());
}

TEST(LittleEndian, PacksLowByteFirstAndReadsOnlyTheWidth) {
  crypto::Bytes out;
  crypto::AppendLittleEndian(out, 0x0102030405060708ull, 8);
  EXPECT_EQ(out, FromHex("0807060504030201"));
  // This appends behind the eight bytes already there. A width of 4 keeps the low half,
  // 0x80000000, and drops the high one.
  crypto::AppendLittleEndian(out, 0xFFFFFFFF80000000ull, 4);
  EXPECT_EQ(crypto::Bytes(out.begin() + 8, out.end()), FromHex("00000080"));
  EXPECT_EQ(crypto::ReadLittleEndian(out, 2), 0x0708u);
  EXPECT_EQ(crypto::ReadLittleEndian(out, 8), 0x0102030405060708ull);
  // Two bytes can't fill a width of four, and the result is no value rather than a partial 0x0201.
  EXPECT_EQ(crypto::ReadLittleEndian(FromHex("0102"), 4), std::nullopt) << "never reads past the end";
}

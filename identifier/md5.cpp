#include "identifier/md5.h"

#include <cstring>
#include <limits>

#include "identifier/md5_constants.h"
#include "identifier/md5_step.h"

namespace hwid {
namespace {

// 0x80 then zeros: the most padding one message ever needs.
constexpr unsigned char kPadding[64] = {0x80};

void store_le32(unsigned char* p, std::uint32_t value) {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
  p[2] = static_cast<unsigned char>(value >> 16);
  p[3] = static_cast<unsigned char>(value >> 24);
}

// MD5 operation i on the state, reading its message word from x.
template <int i>
void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
          const std::uint32_t (&x)[16]) {
  a = md5_step<i>(a, b, c, d, x[kMd5MessageIndex[i]]);
}

// The MD5 compression function (RFC 1321, section 3.4) over `block_count`
// consecutive 64-byte blocks. The chaining value stays in registers from
// one block to the next rather than making a round trip through memory on
// the critical path.
void compress(std::uint32_t (&state)[4], const unsigned char* blocks,
              std::uint32_t block_count) {
  std::uint32_t chain_a = state[0], chain_b = state[1], chain_c = state[2],
                chain_d = state[3];
  for (; block_count > 0; --block_count, blocks += 64) {
    std::uint32_t x[16];
    for (std::size_t k = 0; k < 16; ++k) x[k] = load_le32(&blocks[4 * k]);

    std::uint32_t a = chain_a, b = chain_b, c = chain_c, d = chain_d;

    // Round 1.
    step<0>(a, b, c, d, x);
    step<1>(d, a, b, c, x);
    step<2>(c, d, a, b, x);
    step<3>(b, c, d, a, x);
    step<4>(a, b, c, d, x);
    step<5>(d, a, b, c, x);
    step<6>(c, d, a, b, x);
    step<7>(b, c, d, a, x);
    step<8>(a, b, c, d, x);
    step<9>(d, a, b, c, x);
    step<10>(c, d, a, b, x);
    step<11>(b, c, d, a, x);
    step<12>(a, b, c, d, x);
    step<13>(d, a, b, c, x);
    step<14>(c, d, a, b, x);
    step<15>(b, c, d, a, x);

    // Round 2.
    step<16>(a, b, c, d, x);
    step<17>(d, a, b, c, x);
    step<18>(c, d, a, b, x);
    step<19>(b, c, d, a, x);
    step<20>(a, b, c, d, x);
    step<21>(d, a, b, c, x);
    step<22>(c, d, a, b, x);
    step<23>(b, c, d, a, x);
    step<24>(a, b, c, d, x);
    step<25>(d, a, b, c, x);
    step<26>(c, d, a, b, x);
    step<27>(b, c, d, a, x);
    step<28>(a, b, c, d, x);
    step<29>(d, a, b, c, x);
    step<30>(c, d, a, b, x);
    step<31>(b, c, d, a, x);

    // Round 3.
    step<32>(a, b, c, d, x);
    step<33>(d, a, b, c, x);
    step<34>(c, d, a, b, x);
    step<35>(b, c, d, a, x);
    step<36>(a, b, c, d, x);
    step<37>(d, a, b, c, x);
    step<38>(c, d, a, b, x);
    step<39>(b, c, d, a, x);
    step<40>(a, b, c, d, x);
    step<41>(d, a, b, c, x);
    step<42>(c, d, a, b, x);
    step<43>(b, c, d, a, x);
    step<44>(a, b, c, d, x);
    step<45>(d, a, b, c, x);
    step<46>(c, d, a, b, x);
    step<47>(b, c, d, a, x);

    // Round 4.
    step<48>(a, b, c, d, x);
    step<49>(d, a, b, c, x);
    step<50>(c, d, a, b, x);
    step<51>(b, c, d, a, x);
    step<52>(a, b, c, d, x);
    step<53>(d, a, b, c, x);
    step<54>(c, d, a, b, x);
    step<55>(b, c, d, a, x);
    step<56>(a, b, c, d, x);
    step<57>(d, a, b, c, x);
    step<58>(c, d, a, b, x);
    step<59>(b, c, d, a, x);
    step<60>(a, b, c, d, x);
    step<61>(d, a, b, c, x);
    step<62>(c, d, a, b, x);
    step<63>(b, c, d, a, x);

    chain_a += a;
    chain_b += b;
    chain_c += c;
    chain_d += d;
  }
  state[0] = chain_a;
  state[1] = chain_b;
  state[2] = chain_c;
  state[3] = chain_d;
}

}  // namespace

Md5Digest::Md5Digest()
    : finalized_(false),
      buffer_{},
      count_{0, 0},
      state_{kMd5InitialState[0], kMd5InitialState[1], kMd5InitialState[2],
             kMd5InitialState[3]},
      digest_{} {}

Md5Digest::Md5Digest(std::string_view text) : Md5Digest() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t remaining = text.size();
  // update() counts in 32 bits; a longer text goes in pieces.
  constexpr std::size_t kMaxPiece = std::numeric_limits<std::uint32_t>::max();
  while (remaining > 0) {
    const std::size_t piece = remaining < kMaxPiece ? remaining : kMaxPiece;
    update(bytes, static_cast<std::uint32_t>(piece));
    bytes += piece;
    remaining -= piece;
  }
  finalize();
}

void Md5Digest::update(const unsigned char* input, std::uint32_t length) {
  if (length == 0) return;  // input may then be null
  std::uint32_t index = (count_[0] >> 3) & 63;
  const std::uint32_t added_bits = length << 3;
  count_[0] += added_bits;
  if (count_[0] < added_bits) ++count_[1];
  count_[1] += length >> 29;

  const std::uint32_t first_part = 64 - index;
  std::uint32_t i = 0;
  if (length >= first_part) {
    std::memcpy(&buffer_[index], input, first_part);
    transform(buffer_);
    // The further whole blocks are compressed where the caller has them.
    // Counting them by division keeps i + 64 from wrapping near 2^32.
    i = first_part;
    const std::uint32_t in_place_blocks = (length - i) / 64;
    compress(state_, &input[i], in_place_blocks);
    i += in_place_blocks * 64;
    index = 0;
  }
  std::memcpy(&buffer_[index], &input[i], length - i);
}

void Md5Digest::finalize() {
  if (finalized_) return;
  unsigned char length_field[8];
  store_le32(&length_field[0], count_[0]);
  store_le32(&length_field[4], count_[1]);

  const std::uint32_t index = (count_[0] >> 3) & 63;
  const std::uint32_t pad_length = index < 56 ? 56 - index : 120 - index;
  update(kPadding, pad_length);
  update(length_field, sizeof length_field);

  for (std::size_t k = 0; k < 4; ++k) store_le32(&digest_[4 * k], state_[k]);

  std::memset(buffer_, 0, sizeof buffer_);
  count_[0] = 0;
  count_[1] = 0;
  finalized_ = true;
}

std::string Md5Digest::hex_digest() const {
  if (!finalized_) return {};
  return lower_hex(digest_);
}

void Md5Digest::transform(const unsigned char* block) { compress(state_, block, 1); }

std::array<std::uint8_t, 16> Md5Digest::bytes() const {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = digest_[k];
  return bytes;
}

std::string md5_hex(std::string_view text) { return Md5Digest(text).hex_digest(); }

std::string lower_hex(std::span<const std::uint8_t> bytes) {
  std::string text(2 * bytes.size(), '\0');
  write_lower_hex(bytes, text.data());
  return text;
}

void write_lower_hex(std::span<const std::uint8_t> bytes, char* out) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    out[2 * k] = kHexDigits[bytes[k] >> 4];
    out[2 * k + 1] = kHexDigits[bytes[k] & 15];
  }
}

}  // namespace hwid

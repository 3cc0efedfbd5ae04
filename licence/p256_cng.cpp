// Windows' CNG (bcrypt.dll), only as Vista has it: a hash object in a
// buffer of ours (BCryptHash came with Windows 10, a null buffer with 7).
#include <windows.h>
// bcrypt.h needs windows.h's types first.
#include <bcrypt.h>

#include <cstring>
#include <vector>

#include "licence/p256.h"

namespace hwid {
namespace {

using Digest = std::array<std::uint8_t, 32>;
constexpr ULONG kCoordinateSize = 32;

bool succeeded(NTSTATUS status) { return status >= 0; }

PUCHAR bytes_of(const void* data) {
  // CNG's inputs are declared writable; it does not write them.
  return static_cast<PUCHAR>(const_cast<void*>(data));
}

struct Provider {
  BCRYPT_ALG_HANDLE handle = nullptr;
  explicit Provider(LPCWSTR algorithm) {
    if (!succeeded(BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0)))
      handle = nullptr;
  }
  ~Provider() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
};

struct Key {
  BCRYPT_KEY_HANDLE handle = nullptr;
  Key() = default;
  ~Key() {
    if (handle) BCryptDestroyKey(handle);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

std::optional<Digest> sha256(std::string_view message) {
  const Provider provider(BCRYPT_SHA256_ALGORITHM);
  DWORD object_size = 0;
  ULONG written = 0;
  if (!provider.handle ||
      !succeeded(BCryptGetProperty(provider.handle, BCRYPT_OBJECT_LENGTH,
                                   reinterpret_cast<PUCHAR>(&object_size),
                                   sizeof object_size, &written, 0))) {
    return std::nullopt;
  }
  std::vector<UCHAR> object(object_size);
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!succeeded(BCryptCreateHash(provider.handle, &hash, object.data(), object_size,
                                  nullptr, 0, 0))) {
    return std::nullopt;
  }
  Digest digest;
  const bool hashed = succeeded(BCryptHashData(hash, bytes_of(message.data()),
                                               static_cast<ULONG>(message.size()), 0)) &&
                      succeeded(BCryptFinishHash(hash, digest.data(), digest.size(), 0));
  BCryptDestroyHash(hash);
  if (!hashed) return std::nullopt;
  return digest;
}

// A key blob: CNG's header, then X and Y, then for a private key d.
std::vector<UCHAR> key_blob(ULONG magic, const P256Point& point,
                            const std::uint8_t* private_scalar) {
  const BCRYPT_ECCKEY_BLOB header{magic, kCoordinateSize};
  std::vector<UCHAR> blob(sizeof header + 3 * kCoordinateSize);
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, point.data() + 1, 2 * kCoordinateSize);
  if (private_scalar) {
    std::memcpy(blob.data() + sizeof header + 2 * kCoordinateSize, private_scalar,
                kCoordinateSize);
  } else {
    blob.resize(sizeof header + 2 * kCoordinateSize);
  }
  return blob;
}

bool import_key(const Provider& provider, LPCWSTR blob_type, std::vector<UCHAR> blob,
                Key& key) {
  const bool imported =
      provider.handle &&
      succeeded(BCryptImportKeyPair(provider.handle, nullptr, blob_type, &key.handle,
                                    blob.data(), static_cast<ULONG>(blob.size()), 0));
  SecureZeroMemory(blob.data(), blob.size());
  if (!imported) key.handle = nullptr;
  return imported;
}

}  // namespace

bool p256_public_key_usable(const P256Point& point) {
  const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
  Key key;
  return point[0] == 0x04 &&
         import_key(provider, BCRYPT_ECCPUBLIC_BLOB,
                    key_blob(BCRYPT_ECDSA_PUBLIC_P256_MAGIC, point, nullptr), key);
}

bool p256_signature_matches(const P256Point& point, std::string_view message,
                            const P256Signature& signature) {
  const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
  Key key;
  std::optional<Digest> digest = sha256(message);
  return point[0] == 0x04 && digest &&
         import_key(provider, BCRYPT_ECCPUBLIC_BLOB,
                    key_blob(BCRYPT_ECDSA_PUBLIC_P256_MAGIC, point, nullptr), key) &&
         succeeded(BCryptVerifySignature(key.handle, nullptr, digest->data(),
                                         digest->size(), bytes_of(signature.data()),
                                         signature.size(), 0));
}

std::optional<P256KeyPair> p256_generate_key() {
  const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
  Key key;
  if (!provider.handle ||
      !succeeded(BCryptGenerateKeyPair(provider.handle, &key.handle, 256, 0))) {
    key.handle = nullptr;
    return std::nullopt;
  }
  std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kCoordinateSize);
  ULONG written = 0;
  const bool exported =
      succeeded(BCryptFinalizeKeyPair(key.handle, 0)) &&
      succeeded(BCryptExportKey(key.handle, nullptr, BCRYPT_ECCPRIVATE_BLOB, blob.data(),
                                static_cast<ULONG>(blob.size()), &written, 0)) &&
      written == blob.size();
  std::optional<P256KeyPair> pair;
  if (exported) {
    pair.emplace();
    const UCHAR* coordinates = blob.data() + sizeof(BCRYPT_ECCKEY_BLOB);
    pair->public_point[0] = 0x04;
    std::memcpy(pair->public_point.data() + 1, coordinates, 2 * kCoordinateSize);
    std::memcpy(pair->private_scalar.data(), coordinates + 2 * kCoordinateSize,
                kCoordinateSize);
  }
  SecureZeroMemory(blob.data(), blob.size());
  return pair;
}

std::optional<P256Signature> p256_sign(const P256KeyPair& key, std::string_view message) {
  const Provider provider(BCRYPT_ECDSA_P256_ALGORITHM);
  Key private_half;
  const std::optional<Digest> digest = sha256(message);
  P256Signature signature;
  ULONG written = 0;
  if (key.public_point[0] != 0x04 || !digest ||
      !import_key(provider, BCRYPT_ECCPRIVATE_BLOB,
                  key_blob(BCRYPT_ECDSA_PRIVATE_P256_MAGIC, key.public_point,
                           key.private_scalar.data()),
                  private_half) ||
      !succeeded(BCryptSignHash(private_half.handle, nullptr, bytes_of(digest->data()),
                                digest->size(), signature.data(), signature.size(),
                                &written, 0)) ||
      written != signature.size()) {
    return std::nullopt;
  }
  return signature;
}

}  // namespace hwid

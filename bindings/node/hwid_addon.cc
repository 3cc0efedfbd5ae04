// The Node.js addon: the C interface (hwid.h), which hwid.dll and
// machine-id share, for JavaScript. Every rule (the queries, the name's
// bytes, the serial's forms, the licence) is the C interface's; here are
// only the arguments' types and the results' shapes. hwid.js wraps it.
#include <hwid.h>
#include <napi.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h first: delayimp.h needs its types.
#include <delayimp.h>

// Node-API's functions are the host program's exports: node.exe's, or
// Electron's under another name. They are imported lazily from "node.exe"
// (a delay-load import library), and this hook hands the loader the host
// program itself for that name, so that the addon loads in any host.
static FARPROC WINAPI load_from_host(unsigned notification, PDelayLoadInfo info) {
  if (notification == dliNotePreLoadLibrary && lstrcmpiA(info->szDll, "node.exe") == 0) {
    return reinterpret_cast<FARPROC>(GetModuleHandleW(nullptr));
  }
  return nullptr;
}
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = load_from_host;
}
#endif

namespace {

// The HwidError class that hwid.js gives at load time, one for each
// environment (the main thread's, each worker's).
Napi::Function error_class(Napi::Env env) {
  Napi::FunctionReference* reference = env.GetInstanceData<Napi::FunctionReference>();
  if (reference == nullptr)
    throw Napi::Error::New(env, "hwid: the addon was loaded without hwid.js");
  return reference->Value();
}

// Windows' reason for a failed query, read right after the call.
std::optional<unsigned long> query_error(int status) {
#ifdef _WIN32
  const unsigned long error = GetLastError();
  if (status >= HWID_USER_NAME_FAILED && status <= HWID_COMPUTER_NAME_FAILED)
    return error;
#else
  (void)status;
#endif
  return std::nullopt;
}

// An HwidError for `status`, with `detail` after the status's sentence.
Napi::Error hwid_error(Napi::Env env, int status, const std::string& detail = "",
                       std::optional<unsigned long> windows_error = std::nullopt) {
  std::string message = hwid_status_text(status);
  if (!detail.empty()) message += " " + detail;
  const Napi::Value error_code =
      windows_error ? Napi::Number::New(env, static_cast<double>(*windows_error))
                    : env.Undefined();
  const Napi::Object error = error_class(env).New(
      {Napi::String::New(env, message), Napi::Number::New(env, status),
       Napi::String::New(env, hwid_status_name(status)), error_code});
  return Napi::Error(env, error);
}

// The bytes of a Buffer or Uint8Array; nullopt for any other value. A
// detached one is a TypeError, as Node.js's own functions make it.
std::optional<std::string> typed_bytes(const Napi::Value& value, const char* what) {
  if (!value.IsTypedArray()) return std::nullopt;
  const Napi::TypedArray array = value.As<Napi::TypedArray>();
  if (array.TypedArrayType() != napi_uint8_array) return std::nullopt;
  if (array.ArrayBuffer().IsDetached()) {
    throw Napi::TypeError::New(value.Env(), std::string(what) + " is a detached buffer");
  }
  const Napi::Uint8Array bytes = value.As<Napi::Uint8Array>();
  return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ElementLength());
}

// A string's UTF-8 bytes, or a Buffer's bytes; a TypeError otherwise.
std::string text_or_bytes(const Napi::Value& value, const char* what) {
  if (value.IsString()) return value.As<Napi::String>().Utf8Value();
  if (std::optional<std::string> bytes = typed_bytes(value, what)) return *bytes;
  throw Napi::TypeError::New(value.Env(),
                             std::string(what) + " must be a string or a Buffer");
}

std::string text(const Napi::Value& value, const char* what) {
  if (!value.IsString()) {
    throw Napi::TypeError::New(value.Env(), std::string(what) + " must be a string");
  }
  return value.As<Napi::String>().Utf8Value();
}

// A string for a NUL-terminated C argument: one that holds a NUL would end
// early there, and is refused.
std::string c_text(const Napi::Value& value, const char* what) {
  std::string given = text(value, what);
  if (given.find('\0') != std::string::npos) {
    throw hwid_error(value.Env(), HWID_BAD_ARGUMENT,
                     std::string(what) + " holds a NUL character");
  }
  return given;
}

std::optional<std::string> optional_c_text(const Napi::Value& value, const char* what) {
  if (value.IsUndefined()) return std::nullopt;
  return c_text(value, what);
}

// A number that is a whole one from 0 to 0xFFFFFFFF; nullopt otherwise.
std::optional<std::uint32_t> whole_32_bit(const Napi::Value& value) {
  const double number = value.As<Napi::Number>().DoubleValue();
  if (!(number >= 0 && number <= 0xFFFFFFFF && std::trunc(number) == number)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

bool has_non_ascii(const std::string& text) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) return true;
  }
  return false;
}

// A name as the bytes Windows' ANSI queries give: a Buffer's as they are,
// a string's in the code page.
std::string name_bytes(const Napi::Value& value, const char* what,
                       const std::optional<unsigned>& code_page) {
  // A Buffer's bytes, or a TypeError for what is neither.
  if (!value.IsString()) return text_or_bytes(value, what);
  const std::string utf8 = value.As<Napi::String>().Utf8Value();
  if (!code_page) {
    if (has_non_ascii(utf8)) {
      throw hwid_error(
          value.Env(), HWID_BAD_ARGUMENT,
          std::string(what) +
              " has non-ASCII characters: give codePage, the Windows ANSI code "
              "page of the machine, or the bytes as a Buffer");
    }
    return utf8;
  }
  std::string bytes(utf8.size(), '\0');
  std::size_t length = 0;
  const int status = hwid_name_bytes(utf8.data(), utf8.size(), *code_page, bytes.data(),
                                     bytes.size(), &length);
  if (status != HWID_OK) {
    throw hwid_error(value.Env(), status,
                     std::string(what) + " in code page " + std::to_string(*code_page));
  }
  bytes.resize(length);
  return bytes;
}

std::uint32_t serial_number(const Napi::Value& value) {
  const Napi::Env env = value.Env();
  if (value.IsNumber()) {
    const std::optional<std::uint32_t> serial = whole_32_bit(value);
    if (!serial) {
      throw hwid_error(env, HWID_BAD_ARGUMENT,
                       "serial must be an integer from 0 to 0xFFFFFFFF");
    }
    return *serial;
  }
  const std::string given = c_text(value, "serial");
  std::uint32_t serial = 0;
  if (hwid_parse_serial(given.c_str(), &serial) != HWID_OK) {
    throw hwid_error(
        env, HWID_BAD_ARGUMENT,
        "serial '" + given.substr(0, 32) +
            "' is not 1 to 8 hex digits (optionally after 0x) nor XXXX-XXXX");
  }
  return serial;
}

Napi::Value MachineIdentifier(const Napi::CallbackInfo& info) {
  char identifier[HWID_IDENTIFIER_SIZE];
  const int status = hwid_machine_identifier(identifier, sizeof identifier);
  if (status != HWID_OK) throw hwid_error(info.Env(), status, "", query_error(status));
  return Napi::String::New(info.Env(), identifier);
}

Napi::Value DeriveIdentifier(const Napi::CallbackInfo& info) {
  const Napi::Env env = info.Env();
  if (!info[0].IsObject() || info[0].IsTypedArray() || info[0].IsArray()) {
    throw Napi::TypeError::New(
        env, "deriveIdentifier takes { user, computer, serial, codePage }");
  }
  const Napi::Object options = info[0].As<Napi::Object>();
  std::optional<unsigned> code_page;
  const Napi::Value page = options.Get("codePage");
  if (!page.IsUndefined()) {
    if (!page.IsNumber()) throw Napi::TypeError::New(env, "codePage must be a number");
    // Any other number is one the C interface refuses.
    code_page = whole_32_bit(page).value_or(0);
  }
  const std::string user = name_bytes(options.Get("user"), "user", code_page);
  const std::string computer = name_bytes(options.Get("computer"), "computer", code_page);
  const std::uint32_t serial = serial_number(options.Get("serial"));
  char identifier[HWID_IDENTIFIER_SIZE];
  const int status =
      hwid_derive_identifier(user.data(), user.size(), serial, computer.data(),
                             computer.size(), identifier, sizeof identifier);
  if (status != HWID_OK) throw hwid_error(env, status);
  return Napi::String::New(env, identifier);
}

Napi::Value CheckLicence(const Napi::CallbackInfo& info) {
  const Napi::Env env = info.Env();
  const std::string licence = text_or_bytes(info[0], "licence");
  const std::string keys = text(info[1], "publicKeys");
  std::optional<std::string> identifier, day;
  if (!info[2].IsUndefined()) {
    if (!info[2].IsObject()) throw Napi::TypeError::New(env, "options must be an object");
    const Napi::Object options = info[2].As<Napi::Object>();
    identifier = optional_c_text(options.Get("identifier"), "options.identifier");
    day = optional_c_text(options.Get("on"), "options.on");
  }
  const int status = hwid_check_licence_given(
      licence.data(), licence.size(), keys.data(), keys.size(),
      identifier ? identifier->c_str() : nullptr, day ? day->c_str() : nullptr);
  if (status != HWID_OK) throw hwid_error(env, status, "", query_error(status));

  // Its lines, read whole: no buffer need be longer than the licence.
  Napi::Array identifiers = Napi::Array::New(env);
  Napi::Value expires = env.Null();
  Napi::Object fields = Napi::Object::New(env);
  std::vector<char> name(licence.size() + 1), value(licence.size() + 1);
  for (std::size_t index = 0;; ++index) {
    const int line =
        hwid_licence_line(licence.data(), licence.size(), keys.data(), keys.size(), index,
                          name.data(), name.size(), value.data(), value.size());
    if (line == HWID_NO_SUCH_FIELD) break;
    if (line != HWID_OK) throw hwid_error(env, line);
    const std::string line_name = name.data();
    const Napi::String line_value = Napi::String::New(env, value.data());
    if (line_name == "identifier") {
      identifiers.Set(identifiers.Length(), line_value);
    } else if (line_name == "expires") {
      expires = line_value;
    } else {
      fields.Set(line_name, line_value);
    }
  }
  Napi::Object result = Napi::Object::New(env);
  result.Set("identifiers", identifiers);
  result.Set("expires", expires);
  result.Set("fields", fields);
  return result;
}

Napi::Value SetErrorClass(const Napi::CallbackInfo& info) {
  if (!info[0].IsFunction()) throw Napi::TypeError::New(info.Env(), "expected a class");
  info.Env().SetInstanceData(
      new Napi::FunctionReference(Napi::Persistent(info[0].As<Napi::Function>())));
  return info.Env().Undefined();
}

Napi::Object Init(Napi::Env env, Napi::Object exports) {
  exports.Set("setErrorClass", Napi::Function::New(env, SetErrorClass));
  exports.Set("machineIdentifier", Napi::Function::New(env, MachineIdentifier));
  exports.Set("deriveIdentifier", Napi::Function::New(env, DeriveIdentifier));
  exports.Set("checkLicence", Napi::Function::New(env, CheckLicence));
  exports.Set("version", Napi::String::New(env, hwid_version()));
  return exports;
}

}  // namespace

NODE_API_MODULE(hwid, Init)

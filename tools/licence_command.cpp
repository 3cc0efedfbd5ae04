#include "tools/licence_command.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "identifier/machine_id.h"
#include "licence/base64.h"
#include "licence/clock.h"
#include "licence/licence.h"
#include "licence/licence_check.h"
#include "licence/p256.h"
#include "licence/pem.h"
#include "tools/key_literal.h"
#include "tools/system.h"

namespace hwid {
namespace {

// Exit status of check for a licence that is not valid.
constexpr int kLicenceNotValid = 1;

constexpr const char kLicenceHelpTail[] =
    "\n"
    "A licence is UTF-8 text of 'name: value' lines: one 'identifier' line for\n"
    "each machine account it is for, an optional 'expires' day (valid through\n"
    "that day, UTC), the vendor's own fields, and last 'signature', an ECDSA\n"
    "P-256 signature over SHA-256 of the lines before it, each ending in LF.\n"
    "The vendor's program checks it with hwid_check_licence_given (hwid.h).\n";

constexpr const char kKeygenHelp[] =
    "\n"
    "Makes a new P-256 signing key and writes it to KEYFILE as PKCS#8 PEM, as\n"
    "openssl genpkey does (readable by its owner alone: mode 0600, or on\n"
    "Windows a DACL that lets its creator alone in; an existing file is never\n"
    "overwritten), and prints its public key, to compile into the program\n"
    "that checks licences ('machine-id licence public KEYFILE' prints it\n"
    "again). Keep KEYFILE offline: whoever has it can issue licences.\n"
    "\n"
    "Exit status: 0 success, 2 usage error or KEYFILE not made, 3 the output\n"
    "could not be written.\n";

constexpr const char kPublicHelp[] =
    "\n"
    "Prints the public key of the private key in KEYFILE (PKCS#8 PEM, from\n"
    "keygen or openssl genpkey), to compile into the program that checks\n"
    "licences.\n"
    "\n"
    "  --as LANGUAGE        print it as a string constant of that language (c,\n"
    "                       csharp, python, javascript) to paste into the\n"
    "                       program; C's comes with its length, which never\n"
    "                       counts the NUL\n"
    "\n"
    "Exit status: 0 success, 2 usage error, 3 the output could not be written.\n";

constexpr const char kIssueHelp[] =
    "\n"
    "Writes a licence for the identifiers, signed with the key, on standard\n"
    "output or to a new file.\n"
    "\n"
    "  --key KEYFILE        the P-256 private key in PKCS#8 PEM, from keygen or\n"
    "                       openssl genpkey -algorithm EC -pkeyopt\n"
    "                       ec_paramgen_curve:P-256\n"
    "  --identifier HEX     an identifier the licence is for, 32 hex digits;\n"
    "                       again for each further machine or account\n"
    "  --expires DATE       the last day it is valid, YYYY-MM-DD (UTC); a day\n"
    "                       already past is refused\n"
    "  --allow-expired      issue it even so (to test a program's message)\n"
    "  --field NAME=VALUE   a field of the vendor's own (product, licensee...):\n"
    "                       NAME of lower-case letters, digits and -, VALUE\n"
    "                       UTF-8 text without control characters; again for\n"
    "                       each field\n"
    "  -o, --output FILE    write it to FILE, a new file (never over one)\n"
    "\n"
    "Exit status: 0 success, 2 usage error, 3 the output could not be\n"
    "written.\n";

constexpr const char kCheckHelp[] =
    "\n"
    "Checks the licence in the file LICENCE: its form, that the owner of one\n"
    "of the keys signed it, that it names the identifier (when --identifier\n"
    "is given) and that it has not expired. When it is valid, prints its lines\n"
    "but the signature; when not, says why.\n"
    "\n"
    "  --public PUBFILE     the public key in PEM, as keygen prints it or\n"
    "                       openssl pkey -pubout writes it; or several, one\n"
    "                       after another, while a key is being replaced\n"
    "  --identifier HEX     the identifier it must name, 32 hex digits\n"
    "  --on DATE            judge the expiry on this day, YYYY-MM-DD (UTC),\n"
    "                       rather than today\n"
    "\n"
    "Exit status: 0 valid, 1 not valid, 2 usage error, 3 the output could not\n"
    "be written.\n";

// What to do with a file that PowerShell 5's '>' wrote.
constexpr const char kSaveAsUtf8[] =
    "UTF-16 text: save it as UTF-8 (in PowerShell, | Out-File -Encoding utf8)";

// Reads a whole file of at most `longest` bytes (one byte more, so that a
// longer one shows); false, with `problem` set, when it cannot be read.
bool read_small_file(const std::string& name, std::string_view wanted,
                     std::size_t longest, std::string& text, std::string& problem) {
  const FilePointer file = open_input_file(name, wanted, problem);
  if (!file) return false;
  text.resize(longest + 1);
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get())) {
    problem = "cannot read '" + name + "'";
    return false;
  }
  return true;
}

// A file that could not be read: one line that names it, for the usage
// text would not help.
int file_error(const CommandSynopsis& synopsis, std::string_view problem,
               std::ostream& err) {
  err << synopsis.name << ": " << problem << '\n';
  return kToolUsageError;
}

// The private key in `file`; nullopt, with `problem` set, when it is none.
std::optional<P256KeyPair> read_private_key_file(const std::string& file,
                                                 std::string& problem) {
  std::string key_text;
  if (!read_small_file(file, "a key file", kMaxPemSize, key_text, problem))
    return std::nullopt;
  std::uint8_t der[512];
  const std::optional<std::size_t> der_size = pem_decode(key_text, kPrivateKeyLabel, der);
  std::optional<P256KeyPair> key =
      der_size ? parse_p256_private_key_der(std::span(der, *der_size)) : std::nullopt;
  if (!key) {
    problem =
        "'" + file + "' is " +
        (is_utf16_text(key_text)
             ? std::string(kSaveAsUtf8)
             : "not a P-256 private key in PKCS#8 PEM (-----BEGIN PRIVATE KEY-----, "
               "not encrypted)");
  }
  return key;
}

// The identifier in the lower case a licence holds; nullopt when not one.
std::optional<std::string> licence_identifier(std::string_view text) {
  const std::optional<IdentifierDigest> digest = parse_identifier(text);
  if (!digest) return std::nullopt;
  return identifier_text(*digest);
}

std::string joined_identifiers(const Licence& licence) {
  std::string list;
  for (const LicenceField& field : licence.fields) {
    if (field.name != kIdentifierField) continue;
    list += (list.empty() ? "" : ", ") + field.value;
  }
  return list;
}

// What else to say of a licence refused for its form or signature: a line
// that ends in white space is no longer the line that was signed.
std::string white_space_note(std::string_view text) {
  const std::optional<std::size_t> line = line_ending_in_white_space(text);
  if (!line) return std::string();
  return "; line " + std::to_string(*line) +
         " ends in white space, which an editor or a mail program may have added";
}

// The command's help, as --help asks for it.
int show_help(const CommandSynopsis& synopsis, const char* help, std::ostream& out) {
  out << usage_lines(synopsis) << help << kLicenceHelpTail;
  return kToolSuccess;
}

}  // namespace

int run_licence_keygen_command(Arguments args, std::ostream& out, std::ostream& err,
                               const CommandEnvironment&) {
  const CommandSynopsis& synopsis = kLicenceKeygenSynopsis;
  std::vector<std::string> operands;
  bool help = false;
  std::string problem = parse_arguments(args, {}, {}, &operands, help);
  if (help) return show_help(synopsis, kKeygenHelp, out);
  if (problem.empty() && (operands.size() != 1 || operands[0] == "-")) {
    problem = "give one KEYFILE to write";
  }
  if (!problem.empty()) return usage_error(synopsis, problem, err);

  std::optional<P256KeyPair> key = p256_generate_key();
  if (!key) {
    err << synopsis.name << ": the system's cryptography made no key\n";
    return kToolUsageError;
  }
  const std::vector<std::uint8_t> private_der = p256_private_key_der(*key);
  const std::string private_pem = pem_encode(kPrivateKeyLabel, private_der);
  if (!create_new_file(operands[0], private_pem, FileReaders::kOwnerOnly, problem)) {
    // Run again with its output sent to the public key's file, the shell
    // has emptied that file by now: say how to have the key again.
    err << synopsis.name << ": " << problem << " ('machine-id licence public "
        << operands[0] << "' prints its public key)\n";
    return kToolUsageError;
  }
  out << pem_encode(kPublicKeyLabel, p256_public_key_der(key->public_point));
  return kToolSuccess;
}

int run_licence_public_command(Arguments args, std::ostream& out, std::ostream& err,
                               const CommandEnvironment&) {
  const CommandSynopsis& synopsis = kLicencePublicSynopsis;
  std::optional<std::string> language;
  std::vector<std::string> operands;
  const ValueOption values[] = {{"--as", &language}};
  bool help = false;
  std::string problem = parse_arguments(args, {}, values, &operands, help);
  if (help) return show_help(synopsis, kPublicHelp, out);
  if (problem.empty() && (operands.size() != 1 || operands[0] == "-")) {
    problem = "give one KEYFILE";
  }
  if (problem.empty() && language && !key_literal(*language, "")) {
    problem = "invalid language '" + *language + "': expected one of " +
              key_literal_languages();
  }
  if (!problem.empty()) return usage_error(synopsis, problem, err);
  const std::optional<P256KeyPair> key = read_private_key_file(operands[0], problem);
  if (!key) return file_error(synopsis, problem, err);
  const std::string pem =
      pem_encode(kPublicKeyLabel, p256_public_key_der(key->public_point));
  out << (language ? *key_literal(*language, pem) : pem);
  return kToolSuccess;
}

int run_licence_issue_command(Arguments args, std::ostream& out, std::ostream& err,
                              const CommandEnvironment&) {
  const CommandSynopsis& synopsis = kLicenceIssueSynopsis;
  std::optional<std::string> key_file, expires, output;
  std::vector<std::string> identifiers, fields;
  bool allow_expired = false;
  const FlagOption flags[] = {{"--allow-expired", &allow_expired}};
  const ValueOption values[] = {{"--key", &key_file},
                                {"--expires", &expires},
                                {"--output", &output},
                                {"-o", &output}};
  const ListOption lists[] = {{"--identifier", &identifiers}, {"--field", &fields}};
  bool help = false;
  std::string problem = parse_arguments(args, flags, values, nullptr, help, lists);
  if (help) return show_help(synopsis, kIssueHelp, out);
  if (problem.empty() && !key_file) problem = "missing option --key";
  if (problem.empty() && identifiers.empty()) problem = "missing option --identifier";
  if (problem.empty() && allow_expired && !expires) {
    problem = "--allow-expired goes with --expires";
  }
  if (!problem.empty()) return usage_error(synopsis, problem, err);

  std::string text;
  std::set<std::string> names;
  for (const std::string& field : fields) {
    const std::size_t equals = field.find('=');
    const std::string name = field.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
    if (equals == std::string::npos || !valid_field_name(name)) {
      problem = "invalid field '" + field +
                "': expected NAME=VALUE, NAME of lower-case letters, digits and -";
    } else if (name == kIdentifierField || name == kExpiresField ||
               name == kSignatureField) {
      problem = "the field '" + name + "' is not given by --field";
    } else if (!valid_field_value(value)) {
      problem = "invalid value for '" + name +
                "': expected UTF-8 text of at least one character, without control "
                "characters";
    } else if (!names.insert(name).second) {
      problem = "the field '" + name + "' is given twice";
    }
    if (!problem.empty()) return usage_error(synopsis, problem, err);
    text += licence_line(name, value);
  }
  for (const std::string& given : identifiers) {
    const std::optional<std::string> identifier = licence_identifier(given);
    if (!identifier) {
      return usage_error(
          synopsis, "invalid identifier '" + given + "': expected 32 hex digits", err);
    }
    text += licence_line(kIdentifierField, *identifier);
  }
  if (expires) {
    const std::optional<CalendarDay> last_day = parse_calendar_day(*expires);
    if (!last_day) {
      return usage_error(
          synopsis, "invalid date '" + *expires + "': expected a day as YYYY-MM-DD", err);
    }
    // A licence that can never be valid is a mistake, unless asked for.
    const CalendarDay today = utc_today();
    if (*last_day < today && !allow_expired) {
      return usage_error(synopsis,
                         "the day " + *expires + " has passed (today is " +
                             calendar_day_text(today) +
                             ", UTC): the licence would never be valid; "
                             "--allow-expired issues it even so",
                         err);
    }
    text += licence_line(kExpiresField, *expires);
  }

  const std::optional<P256KeyPair> key = read_private_key_file(*key_file, problem);
  if (!key) return file_error(synopsis, problem, err);
  const std::optional<P256Signature> signature = p256_sign(*key, text);
  // A key file whose public half is not its private half's would sign
  // licences that no program accepts.
  if (!signature || !p256_signature_matches(key->public_point, text, *signature)) {
    return file_error(
        synopsis, "the key in '" + *key_file + "' cannot sign: its halves differ", err);
  }
  const std::vector<std::uint8_t> signature_der = ecdsa_signature_der(*signature);
  text += licence_line(kSignatureField, base64_encode(signature_der));
  if (text.size() > kMaxLicenceSize) {
    return usage_error(
        synopsis,
        "the licence would be longer than " + std::to_string(kMaxLicenceSize) + " bytes",
        err);
  }
  if (output) {
    if (!create_new_file(*output, text, FileReaders::kDefault, problem))
      return file_error(synopsis, problem, err);
    return kToolSuccess;
  }
  out << text;
  return kToolSuccess;
}

int run_licence_check_command(Arguments args, std::ostream& out, std::ostream& err,
                              const CommandEnvironment&) {
  const CommandSynopsis& synopsis = kLicenceCheckSynopsis;
  std::optional<std::string> public_file, identifier_option, on_option;
  std::vector<std::string> operands;
  const ValueOption values[] = {{"--public", &public_file},
                                {"--identifier", &identifier_option},
                                {"--on", &on_option}};
  bool help = false;
  std::string problem = parse_arguments(args, {}, values, &operands, help);
  if (help) return show_help(synopsis, kCheckHelp, out);
  if (problem.empty() && !public_file) problem = "missing option --public";
  if (problem.empty() && (operands.size() != 1 || operands[0] == "-")) {
    problem = "give one LICENCE file";
  }
  std::optional<std::string> identifier;
  if (problem.empty() && identifier_option) {
    identifier = licence_identifier(*identifier_option);
    if (!identifier) {
      problem = "invalid identifier '" + *identifier_option + "': expected 32 hex digits";
    }
  }
  std::optional<CalendarDay> on;
  if (problem.empty() && on_option) {
    on = parse_calendar_day(*on_option);
    if (!on) problem = "invalid date '" + *on_option + "': expected a day as YYYY-MM-DD";
  }
  if (!problem.empty()) return usage_error(synopsis, problem, err);

  std::string public_keys, text;
  if (!read_small_file(*public_file, "a PEM file", kMaxPublicKeysSize, public_keys,
                       problem) ||
      !read_small_file(operands[0], "a licence file", kMaxLicenceFileSize, text,
                       problem)) {
    return file_error(synopsis, problem, err);
  }
  Licence licence;
  LicenceFault fault;
  LicenceStatus status = check_licence_signature(text, public_keys, licence, fault);
  if (status == LicenceStatus::kKeyNotP256) {
    std::string why =
        "not P-256 public keys in PEM (-----BEGIN PUBLIC KEY-----, one or more, "
        "nothing else between them)";
    if (is_utf16_text(public_keys)) {
      why = kSaveAsUtf8;
    } else if (public_keys.ends_with('\0')) {
      // As a C string's length that counted its terminator gives.
      why += ": it ends in a NUL byte";
    }
    return file_error(synopsis, "'" + *public_file + "' is " + why, err);
  }
  const std::string lead = std::string(synopsis.name) + ": " + operands[0] + ": ";
  if (status == LicenceStatus::kMalformed) {
    if (is_utf16_text(text)) {
      err << lead << kSaveAsUtf8 << '\n';
      return kLicenceNotValid;
    }
    err << lead << "malformed"
        << (fault.line ? " at line " + std::to_string(fault.line) : std::string()) << ": "
        << fault.reason << white_space_note(text) << '\n';
    return kLicenceNotValid;
  }
  if (status == LicenceStatus::kSignatureMismatch) {
    err << lead << "not signed by this key (or changed after it was signed)"
        << white_space_note(text) << '\n';
    return kLicenceNotValid;
  }
  const CalendarDay today = on ? *on : utc_today();
  if (identifier) {
    status = check_licence_holder(licence, *identifier, today);
  } else if (licence.expires && *licence.expires < today) {
    status = LicenceStatus::kExpired;
  }
  if (status == LicenceStatus::kOtherIdentifiers) {
    err << lead << "another machine's: it is for " << joined_identifiers(licence)
        << ", not " << *identifier << '\n';
    return kLicenceNotValid;
  }
  if (status == LicenceStatus::kExpired) {
    err << lead << "expired: its last day was " << calendar_day_text(*licence.expires)
        << (on ? ", before " + calendar_day_text(*on) : std::string()) << '\n';
    return kLicenceNotValid;
  }
  for (const LicenceField& field : licence.fields)
    out << licence_line(field.name, field.value);
  return kToolSuccess;
}

}  // namespace hwid

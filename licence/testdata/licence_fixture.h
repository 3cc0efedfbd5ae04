// Test keys and a licence made by the openssl command line alone (see
// make_fixture.sh), for the tests of the format and the check.
#ifndef HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_
#define HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

namespace hwid::fixture {

inline constexpr char kPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgS5AB87uSdYt+VYWi\n"
    "0q00XwAZlv9ngoSFosmakZioWgGhRANCAAT5c67/Zm1m9b0oTIppiIQ6Xc7mihNL\n"
    "dF3IPeP6HN0mJgZO5d4oW7r9vLsoJQX5yhJ/OtOtrAf6JfQqIeoT/O42\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE+XOu/2ZtZvW9KEyKaYiEOl3O5ooT\n"
    "S3RdyD3j+hzdJiYGTuXeKFu6/by7KCUF+coSfzrTrawH+iX0KiHqE/zuNg==\n"
    "-----END PUBLIC KEY-----\n"
;
// Another vendor's key.
inline constexpr char kOtherPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgx7Bn6kvDKU448aQQ\n"
    "POSuhiBXyLktrY4R2Jt5rfR1KQqhRANCAAROdsrpiRt/JrQLPIsO/qpNPMG36w9G\n"
    "NNwKCPQAWy7JNI4dyWu/T/c0lmDy4fwDhlISNnWCzNYuiKi1DbaEC3lV\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kOtherPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAETnbK6Ykbfya0CzyLDv6qTTzBt+sP\n"
    "RjTcCgj0AFsuyTSOHclrv0/3NJZg8uH8A4ZSEjZ1gszWLoiotQ22hAt5VQ==\n"
    "-----END PUBLIC KEY-----\n"
;
// For the first two identifiers of the tests, through 2031-12-31.
inline constexpr char kOpensslLicence[] =
    "product: Acme Draw\n"
    "licensee: Zoë Müller\n"
    "identifier: 9d95d5278cbd6ac4957bb0540dd6a07b\n"
    "identifier: 19b1b73d63d4c9ea79f8ca57e9d67095\n"
    "expires: 2031-12-31\n"
    "signature: MEYCIQDJSfCoeb5TpSCPwH5G6jO4HehL8pgfvXIO2DJkPr4LEAIhAOufeMZx7UC1mntZmxxwHzTZsrpIr2dlL/+4djD70c1F\n"
;

}  // namespace hwid::fixture

#endif  // HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

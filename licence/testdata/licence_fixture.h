// Test keys and a licence made by the openssl command line alone (see
// make_fixture.sh), for the tests of the format and the check.
#ifndef HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_
#define HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

namespace hwid::fixture {

inline constexpr char kPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgND76Fja8h/ZugYG5\n"
    "+KNOR3aUX49km3T1iM1eu3ObJq2hRANCAAQxY6bavdEnj6CHAkB9cY74YnBsZoNx\n"
    "WXRSWACRzYsMmWM2Qr+i3Nk9qUbrTyK9xYnFOvP5b0uJ9wBE6gevbd2T\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEMWOm2r3RJ4+ghwJAfXGO+GJwbGaD\n"
    "cVl0UlgAkc2LDJljNkK/otzZPalG608ivcWJxTrz+W9LifcAROoHr23dkw==\n"
    "-----END PUBLIC KEY-----\n"
;
// Another vendor's key.
inline constexpr char kOtherPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgn6nBXP3W/5hlR7Kv\n"
    "vbHFzucHcQ2iWHq3nnnXwR5sf+ChRANCAAQhTMv7KnMDTj/MO3YqiXJVn8zS/R6Y\n"
    "iVJWmlfkCa8xiFTc9z+SZtVZewMW/5TBsmHd9gvmsNYzABOxJGh9xyUu\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kOtherPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEIUzL+ypzA04/zDt2KolyVZ/M0v0e\n"
    "mIlSVppX5AmvMYhU3Pc/kmbVWXsDFv+UwbJh3fYL5rDWMwATsSRofcclLg==\n"
    "-----END PUBLIC KEY-----\n"
;
// For the first two identifiers of the tests, through 2099-12-31.
inline constexpr char kOpensslLicence[] =
    "product: Acme Draw\n"
    "licensee: Zoë Müller\n"
    "identifier: 9d95d5278cbd6ac4957bb0540dd6a07b\n"
    "identifier: 19b1b73d63d4c9ea79f8ca57e9d67095\n"
    "expires: 2099-12-31\n"
    "signature: MEUCIH8Y2nUW5aggWo9ngdK+8ksDGRCfq1/FTEYb2MzesXB3AiEAlqNN7/liLSQ3KFOu3htPaKDBZCgqlrSq4MqrowVRP1g=\n"
;

}  // namespace hwid::fixture

#endif  // HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

// Test keys and a licence made by the openssl command line alone (see
// make_fixture.sh), for the tests of the format and the check.
#ifndef HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_
#define HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

namespace hwid::fixture {

inline constexpr char kPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgs44ufcmh4wNwgk4q\n"
    "VWNkiJY31KXFtWFBp43t/n7gvcuhRANCAAQ9G6hMAbwnHh7ohlnZmNIfhlb8wOQI\n"
    "X2tMviu9C0w/X17sHya8UHbKzwmw6ActOQbGXmcT5xvjvHRe2t+y4jVy\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n"
    "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n"
    "-----END PUBLIC KEY-----\n"
;
// Another vendor's key.
inline constexpr char kOtherPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgYuW8+x3oCkt4cw6A\n"
    "nuFV21P2PYoPrbCNGXMJIPEDpaShRANCAAQEtUSdJaWz18fHY6XSKG9PhjISGaje\n"
    "jFw8KdT1oPV3QEz9GrQm0RRBjENvKWcS7Lj+1sjBeglYQpu9c1ZMjRnh\n"
    "-----END PRIVATE KEY-----\n"
;
inline constexpr char kOtherPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEBLVEnSWls9fHx2Ol0ihvT4YyEhmo\n"
    "3oxcPCnU9aD1d0BM/Rq0JtEUQYxDbylnEuy4/tbIwXoJWEKbvXNWTI0Z4Q==\n"
    "-----END PUBLIC KEY-----\n"
;
// For the first two identifiers of the tests, through 2099-12-31.
inline constexpr char kOpensslLicence[] =
    "product: Acme Draw\n"
    "licensee: Zoë Müller\n"
    "identifier: 9d95d5278cbd6ac4957bb0540dd6a07b\n"
    "identifier: 19b1b73d63d4c9ea79f8ca57e9d67095\n"
    "expires: 2099-12-31\n"
    "signature: MEUCIF/HJEBNDI66uuObnlTTT7diJBJf8DWx8X0QDaKWp2NpAiEA6blPhaovHD9tZUUs3ZVPddxQj0q3ET9I9B2XhPWATag=\n"
;

}  // namespace hwid::fixture

#endif  // HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

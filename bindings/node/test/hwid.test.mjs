// The installed package, natively: its identifiers against machine-id's,
// its licence checks against licences the openssl command line made, and
// its TypeErrors. The environment names machine-id and the licences'
// folder (package_test.sh sets it up).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import test from 'node:test';

import * as esm from 'hwid';
import esmDefault from 'hwid';

const require = createRequire(join(process.cwd(), 'consumer.js'));
const hwid = require('hwid');
const { HwidError, deriveIdentifier, checkLicence, machineIdentifier } = hwid;
const machineId = process.env.HWID_MACHINE_ID;
const licences = process.env.HWID_LICENCES;
const read = (name) => readFileSync(join(licences, name));
const publicKey = read('public.pem').toString();
const otherKey = read('other_public.pem').toString();
const dev01 = '9d95d5278cbd6ac4957bb0540dd6a07b';

// The HwidError a call throws, or a failure when it throws none.
function hwidErrorOf(call) {
  try {
    call();
  } catch (error) {
    assert.ok(error instanceof HwidError, `${error}`);
    return error;
  }
  assert.fail('no HwidError');
}

test('CommonJS and ES modules give the same package', () => {
  assert.equal(esm.deriveIdentifier, deriveIdentifier);
  assert.equal(esmDefault.checkLicence, checkLicence);
  assert.equal(esm.version, JSON.parse(readFileSync(require.resolve('hwid/package.json'))).version);
});

test('deriveIdentifier gives what machine-id gives', () => {
  const cases = [
    [{ user: 'dev01', computer: 'PC-4F', serial: '1A2B-3C4D' }, ['--user', 'dev01', '--computer', 'PC-4F', '--serial', '1A2B-3C4D']],
    [{ user: 'dev01', computer: 'PC-4F', serial: 0x1a2b3c4d }, ['--user', 'dev01', '--computer', 'PC-4F', '--serial', '1a2b3c4d']],
    [{ user: 'dev01', computer: 'PC-4F', serial: '0x1a2b3c4d' }, ['--user', 'dev01', '--computer', 'PC-4F', '--serial', '0x1a2b3c4d']],
    [{ user: 'dev01', computer: 'PC-4F', serial: 'ffffffff' }, ['--user', 'dev01', '--computer', 'PC-4F', '--serial', 'FFFFFFFF']],
    [{ user: '', computer: '', serial: 0 }, ['--user', '', '--computer', '', '--serial', '0']],
    [{ user: 'Łukasz', computer: 'PC-1', serial: '1A2B-3C4D', codePage: 1250 }, ['--code-page', '1250', '--user', 'Łukasz', '--computer', 'PC-1', '--serial', '1A2B-3C4D']],
    [{ user: '山田', computer: 'PC-1', serial: '1A2B-3C4D', codePage: 932 }, ['--code-page', '932', '--user', '山田', '--computer', 'PC-1', '--serial', '1A2B-3C4D']],
    // The bytes Windows gives, as a Buffer: José in 1252.
    [{ user: Buffer.from([0x4a, 0x6f, 0x73, 0xe9]), computer: new Uint8Array([0x50, 0x43]), serial: 7 }, ['--code-page', '1252', '--user', 'José', '--computer', 'PC', '--serial', '7']],
    // Only the first eight bytes of a name count.
    [{ user: 'administrator', computer: 'DESKTOP-7Q2ABCD', serial: 1 }, ['--user', 'administ', '--computer', 'DESKTOP-', '--serial', '1']],
  ];
  for (const [options, args] of cases) {
    const expected = execFileSync(machineId, args, { encoding: 'utf8' }).trim();
    assert.equal(deriveIdentifier(options), expected, JSON.stringify(args));
  }
});

test('deriveIdentifier refuses values as the C interface does', () => {
  const cases = [
    [{ user: 'Łukasz', computer: 'PC', serial: 1 }, 5, /codePage/],
    [{ user: 'Łukasz', computer: 'PC', serial: 1, codePage: 1252 }, 13, /code page 1252/],
    [{ user: 'dev01', computer: 'PC', serial: 1, codePage: 437 }, 5, /code page 437/],
    [{ user: 'dev01', computer: 'PC', serial: 2 ** 32 }, 5, /serial/],
    [{ user: 'dev01', computer: 'PC', serial: -1 }, 5, /serial/],
    [{ user: 'dev01', computer: 'PC', serial: 1.5 }, 5, /serial/],
    [{ user: 'dev01', computer: 'PC', serial: NaN }, 5, /serial/],
    [{ user: 'dev01', computer: 'PC', serial: '1A2B3C4D5' }, 5, /serial/],
    [{ user: 'dev01', computer: 'PC', serial: '1A2B\u00003C4D' }, 5, /serial/],
  ];
  for (const [options, status, message] of cases) {
    const error = hwidErrorOf(() => deriveIdentifier(options));
    assert.equal(error.status, status, JSON.stringify(options));
    assert.equal(error.code, status === 5 ? 'HWID_BAD_ARGUMENT' : 'HWID_NOT_IN_CODE_PAGE');
    assert.match(error.message, message);
  }
});

test('checkLicence gives each licence its status', () => {
  const both = otherKey + publicKey;
  const cases = [
    ['valid.licence', publicKey, { identifier: dev01 }, 0],
    ['valid.licence', publicKey, { identifier: dev01.toUpperCase() }, 0],
    ['valid.licence', both, { identifier: dev01 }, 0],
    ['other-key.licence', both, { identifier: dev01 }, 0],
    ['other-key.licence', publicKey, { identifier: dev01 }, 8],
    ['valid.licence', publicKey, { identifier: '0123456789abcdef0123456789abcdef' }, 9],
    ['expired.licence', publicKey, { identifier: dev01 }, 10],
    ['expired.licence', publicKey, { identifier: dev01, on: '2000-12-31' }, 0],
    ['valid.licence', publicKey, { identifier: dev01, on: '2100-01-01' }, 10],
    ['edited.licence', publicKey, { identifier: dev01 }, 8],
    ['malformed.licence', publicKey, { identifier: dev01 }, 6],
    ['valid.licence', 'not a key', { identifier: dev01 }, 7],
    ['valid.licence', publicKey + '\0', { identifier: dev01 }, 7],
    ['valid.licence', publicKey, { identifier: 'not an identifier' }, 5],
    ['valid.licence', publicKey, { identifier: dev01, on: '2027-02-29' }, 5],
    // This machine's identifier: none here.
    ['valid.licence', publicKey, undefined, 4],
  ];
  const codes = { 4: 'HWID_NOT_AVAILABLE', 5: 'HWID_BAD_ARGUMENT', 6: 'HWID_LICENCE_MALFORMED', 7: 'HWID_KEY_NOT_P256', 8: 'HWID_SIGNATURE_MISMATCH', 9: 'HWID_OTHER_IDENTIFIERS', 10: 'HWID_LICENCE_EXPIRED' };
  for (const [file, keys, options, status] of cases) {
    const what = `${file} ${JSON.stringify(options)}`;
    for (const licence of [read(file), read(file).toString()]) {
      if (status === 0) {
        const result = checkLicence(licence, keys, options);
        assert.ok(result.identifiers.includes(dev01), what);
      } else {
        const error = hwidErrorOf(() => checkLicence(licence, keys, options));
        assert.equal(error.status, status, what);
        assert.equal(error.code, codes[status], what);
        assert.equal(error.windowsError, undefined);
      }
    }
  }
  assert.deepEqual(checkLicence(read('valid.licence'), publicKey, { identifier: dev01 }), {
    identifiers: [dev01, '19b1b73d63d4c9ea79f8ca57e9d67095'],
    expires: '2099-12-31',
    fields: { product: 'Acme Draw', licensee: 'Zoë Müller' },
  });
  assert.equal(checkLicence(read('no-expiry.licence'), publicKey, { identifier: dev01 }).expires, null);
});

test('a wrong argument type is a TypeError, whatever is passed', () => {
  const detached = new Uint8Array(new ArrayBuffer(8));
  structuredClone(detached.buffer, { transfer: [detached.buffer] });
  const licence = read('valid.licence');
  const calls = [
    () => deriveIdentifier(),
    () => deriveIdentifier(null),
    () => deriveIdentifier('dev01'),
    () => deriveIdentifier([]),
    () => deriveIdentifier({ user: 5, computer: 'PC', serial: 1 }),
    () => deriveIdentifier({ user: 'dev01', serial: 1 }),
    () => deriveIdentifier({ user: 'dev01', computer: 'PC', serial: {} }),
    () => deriveIdentifier({ user: 'dev01', computer: 'PC', serial: null }),
    () => deriveIdentifier({ user: 'dev01', computer: 'PC', serial: 1n }),
    () => deriveIdentifier({ user: 'dev01', computer: 'PC', serial: 1, codePage: '1250' }),
    () => deriveIdentifier({ user: detached, computer: 'PC', serial: 1 }),
    () => deriveIdentifier({ user: new Uint16Array(2), computer: 'PC', serial: 1 }),
    () => checkLicence(),
    () => checkLicence(5, publicKey),
    () => checkLicence(licence, 5),
    () => checkLicence(licence, Buffer.from(publicKey)),
    () => checkLicence(licence, publicKey, 5),
    () => checkLicence(licence, publicKey, { identifier: 5 }),
    () => checkLicence(licence, publicKey, { on: new Date() }),
    () => checkLicence(detached, publicKey),
  ];
  for (const call of calls) assert.throws(call, TypeError, call.toString());
});

test('a 100 MB string is refused by its length, not a crash', () => {
  const huge = 'x'.repeat(100 * 1024 * 1024);
  assert.equal(hwidErrorOf(() => checkLicence(huge, publicKey, { identifier: dev01 })).status, 6);
  assert.equal(hwidErrorOf(() => checkLicence(read('valid.licence'), huge, { identifier: dev01 })).status, 7);
  assert.match(deriveIdentifier({ user: huge, computer: 'PC', serial: 1 }), /^[0-9a-f]{32}$/);
});

test('machineIdentifier is not available off Windows', () => {
  const error = hwidErrorOf(() => machineIdentifier());
  assert.equal(error.status, 4);
  assert.equal(error.code, 'HWID_NOT_AVAILABLE');
});

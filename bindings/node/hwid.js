'use strict';
// hwid: this machine's identifier, as hwid.exe shows it, and licences
// locked to it, for Node.js and Electron. The work is the addon's, over
// the C interface that hwid.dll shares: this file picks the addon built
// for this platform and makes its errors HwidErrors.
const path = require('node:path');

// What hwid.h says went wrong: `status` is its number, `code` its
// constant's name ("HWID_OTHER_IDENTIFIERS"), `windowsError` Windows'
// GetLastError for a failed query.
class HwidError extends Error {
  constructor(message, status, code, windowsError) {
    super(message);
    this.name = 'HwidError';
    this.status = status;
    this.code = code;
    if (windowsError !== undefined) this.windowsError = windowsError;
  }
}

// The platforms there is an addon for, by Node.js's names.
const PLATFORMS = ['win32-ia32', 'win32-x64', 'linux-x64'];
const platform = `${process.platform}-${process.arch}`;

function loadAddon() {
  if (!PLATFORMS.includes(platform)) return null;
  const addon = require(path.join(__dirname, 'prebuilds', platform, 'hwid.node'));
  addon.setErrorClass(HwidError);
  return addon;
}
const addon = loadAddon();

// Where there is no addon, every call says so: a program that runs
// elsewhere too can catch it and do without.
function unavailable() {
  // The status and name of hwid.h's HWID_NOT_AVAILABLE.
  throw new HwidError(
    `hwid has no addon for ${platform}: it runs on ${PLATFORMS.join(', ')}.`,
    4, 'HWID_NOT_AVAILABLE');
}

module.exports = {
  HwidError,
  machineIdentifier: addon ? () => addon.machineIdentifier() : unavailable,
  deriveIdentifier: addon ? (options) => addon.deriveIdentifier(options) : unavailable,
  checkLicence: addon
    ? (licence, publicKeys, options) => addon.checkLicence(licence, publicKeys, options)
    : unavailable,
  version: addon ? addon.version : require('./package.json').version,
};

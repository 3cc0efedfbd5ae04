// hwid for ES modules: the CommonJS module's exports, by name and as default.
import hwid from './hwid.js';

export const { HwidError, machineIdentifier, deriveIdentifier, checkLicence, version } = hwid;
export default hwid;

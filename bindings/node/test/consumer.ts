// A TypeScript program as a vendor writes it: every call and type of the
// package, checked by tsc --strict against its declarations.
import { checkLicence, deriveIdentifier, HwidError, machineIdentifier, version } from 'hwid';
import type { Licence } from 'hwid';

export function licenceScreen(licenceFile: Uint8Array, publicKeys: string): string {
  let identifier: string;
  try {
    identifier = machineIdentifier();
  } catch (error) {
    if (error instanceof HwidError) return `${error.code} (${error.status}), Windows error ${error.windowsError ?? 'none'}`;
    throw error;
  }
  try {
    const licence: Licence = checkLicence(licenceFile, publicKeys, { on: '2027-01-31' });
    const product: string | undefined = licence.fields['product'];
    const expires: string | null = licence.expires;
    return `${product ?? ''} for ${licence.identifiers.join(', ')} until ${expires ?? 'ever'}`;
  } catch (error) {
    if (error instanceof HwidError && error.code === 'HWID_OTHER_IDENTIFIERS') {
      return `this licence is for another machine; this machine is ${identifier}`;
    }
    throw error;
  }
}

export const example: string =
  deriveIdentifier({ user: 'dev01', computer: 'PC-4F', serial: '1A2B-3C4D' }) +
  deriveIdentifier({ user: Buffer.from('dev01'), computer: 'PC-4F', serial: 0x1a2b3c4d, codePage: 1252 }) +
  version;

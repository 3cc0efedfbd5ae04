// hwid: this machine's identifier, as hwid.exe shows it, and licences locked
// to it. Every call throws an HwidError when the C interface (hwid.h) says
// something is wrong, and a TypeError for an argument of the wrong type.

/** What hwid.h says went wrong. */
export declare class HwidError extends Error {
  /** hwid.h's status number, such as 9. */
  readonly status: number;
  /** hwid.h's constant's name, such as "HWID_OTHER_IDENTIFIERS". */
  readonly code: string;
  /** Windows' GetLastError for a failed query (statuses 1 to 3). */
  readonly windowsError?: number;
}

export interface DeriveOptions {
  /** A string, or a Buffer holding the bytes Windows' ANSI query gives. */
  user: string | Uint8Array;
  computer: string | Uint8Array;
  /** The volume serial number of C:, 0 to 0xFFFFFFFF, or as machine-id takes
   * it: "1A2B-3C4D", "0x1a2b3c4d". */
  serial: number | string;
  /** The Windows ANSI code page that gives a string's bytes (1252, 1250, 932...);
   * needed for a string with non-ASCII characters. */
  codePage?: number;
}

export interface CheckOptions {
  /** Check for this identifier rather than this machine's (any platform). */
  identifier?: string;
  /** The day to judge the expiry by, "YYYY-MM-DD" in UTC, rather than today. */
  on?: string;
}

export interface Licence {
  /** The identifiers it is for, in order. */
  identifiers: string[];
  /** Its last day, "YYYY-MM-DD" (UTC), or null when it does not expire. */
  expires: string | null;
  /** The vendor's own fields (not identifier, expires or signature). */
  fields: { [name: string]: string };
}

/** This machine's identifier, as hwid.exe computes it for the account the
 * process runs as. */
export declare function machineIdentifier(): string;

/** The identifier of the given properties, on any platform. */
export declare function deriveIdentifier(options: DeriveOptions): string;

/** The licence's contents, when it is well formed, signed by one of the keys
 * (PEM text, one key or several after one another), names the identifier
 * and has not expired; an HwidError otherwise. */
export declare function checkLicence(
  licence: string | Uint8Array,
  publicKeys: string,
  options?: CheckOptions,
): Licence;

/** The library's version, such as "1.3.0". */
export declare const version: string;

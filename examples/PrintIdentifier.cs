// Prints this machine's identifier, the one hwid.exe reports for the user
// this program runs as, or why it cannot. Given a licence file, checks it
// instead: valid for this machine, signed with the vendor's key. hwid.dll
// of the program's own architecture lies beside it.
using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

static class PrintIdentifier {
  // SetLastError: a failed query's reason (GetLastError) is kept for
  // Marshal.GetLastWin32Error.
  [DllImport("hwid.dll", SetLastError = true)]
  static extern int hwid_machine_identifier(StringBuilder identifier, UIntPtr size);

  [DllImport("hwid.dll", SetLastError = true)]
  static extern int hwid_check_licence(byte[] licence, UIntPtr licenceLength,
                                       byte[] publicKey, UIntPtr publicKeyLength);

  [DllImport("hwid.dll")]
  static extern int hwid_licence_field(byte[] licence, UIntPtr licenceLength,
                                       byte[] publicKey, UIntPtr publicKeyLength,
                                       string name, byte[] value, UIntPtr size);

  [DllImport("hwid.dll")]
  static extern IntPtr hwid_status_text(int status);

  // The vendor's public key, as `machine-id licence public --as csharp
  // KEYFILE` prints it: in the program, never read from a file the customer could replace. (This
  // is the project's demo key; put your own here.)
  const string PublicKey =
      "-----BEGIN PUBLIC KEY-----\n" +
      "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n" +
      "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n" +
      "-----END PUBLIC KEY-----\n";

  static int Fail(int status) {
    // Statuses 1 to 3 are a failed query, whose reason Windows gives.
    int reason = Marshal.GetLastWin32Error();
    Console.Error.WriteLine("status {0}: {1}{2}", status,
                            Marshal.PtrToStringAnsi(hwid_status_text(status)),
                            status >= 1 && status <= 3 ? " (Windows error " + reason + ")" : "");
    return 1;
  }

  static int CheckLicence(string path) {
    byte[] licence = File.ReadAllBytes(path);
    byte[] key = Encoding.ASCII.GetBytes(PublicKey);
    int status = hwid_check_licence(licence, (UIntPtr)licence.Length, key, (UIntPtr)key.Length);
    if (status != 0) return Fail(status);
    var product = new byte[256];
    string named = "(no product named)";
    if (hwid_licence_field(licence, (UIntPtr)licence.Length, key, (UIntPtr)key.Length,
                           "product", product, (UIntPtr)product.Length) == 0) {
      named = Encoding.UTF8.GetString(product, 0, Array.IndexOf(product, (byte)0));
    }
    Console.WriteLine("licensed: " + named);
    return 0;
  }

  static int Main(string[] args) {
    if (args.Length > 0) return CheckLicence(args[0]);
    var identifier = new StringBuilder(33);  // HWID_IDENTIFIER_SIZE: 32 characters and a NUL
    int status = hwid_machine_identifier(identifier, (UIntPtr)identifier.Capacity);
    if (status != 0) return Fail(status);
    Console.WriteLine(identifier);
    return 0;
  }
}

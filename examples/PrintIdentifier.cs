// Prints this machine's identifier, the one hwid.exe reports for the user
// this program runs as, or why it cannot. hwid.dll of the program's own
// architecture lies beside it.
using System;
using System.Runtime.InteropServices;
using System.Text;

static class PrintIdentifier {
  [DllImport("hwid.dll")]
  static extern int hwid_machine_identifier(StringBuilder identifier, UIntPtr size);

  [DllImport("hwid.dll")]
  static extern IntPtr hwid_status_text(int status);

  static int Main() {
    var identifier = new StringBuilder(33);  // 32 characters and a NUL
    int status = hwid_machine_identifier(identifier, (UIntPtr)identifier.Capacity);
    if (status != 0) {
      Console.Error.WriteLine("status {0}: {1}", status,
                              Marshal.PtrToStringAnsi(hwid_status_text(status)));
      return 1;
    }
    Console.WriteLine(identifier);
    return 0;
  }
}

// The installed package under Mono: its identifiers against machine-id's,
// its licence checks against licences the openssl command line made, and
// its exceptions. The environment names machine-id and the licences'
// folder (package_test.sh sets them up). Prints each failure, then the
// counts; exits 1 on any failure.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Versioning;
using System.Text;
using Hwid;

static class HwidTest
{
    static int passed, failed;
    static readonly string Licences = Environment.GetEnvironmentVariable("HWID_LICENCES");
    static readonly string PublicKey = Read("public.pem");
    static readonly string OtherKey = Read("other_public.pem");
    const string Dev01 = "9d95d5278cbd6ac4957bb0540dd6a07b";

    static string Read(string name) { return File.ReadAllText(Path.Combine(Licences, name)); }

    static void Check(bool condition, string what)
    {
        if (condition) { ++passed; return; }
        ++failed;
        Console.WriteLine("FAIL: " + what);
    }

    // What machine-id prints for these arguments.
    static string MachineId(params string[] arguments)
    {
        var start = new ProcessStartInfo(Environment.GetEnvironmentVariable("HWID_MACHINE_ID"),
            string.Join(" ", arguments.Select(argument => "\"" + argument + "\"")))
        { UseShellExecute = false, RedirectStandardOutput = true, StandardOutputEncoding = Encoding.UTF8 };
        using (Process process = Process.Start(start))
        {
            string output = process.StandardOutput.ReadToEnd().Trim();
            process.WaitForExit();
            return output;
        }
    }

    // The exception a call throws, or null.
    static Exception Thrown(Action call)
    {
        try { call(); } catch (Exception exception) { return exception; }
        return null;
    }

    static void TheAssemblyIsNetStandard()
    {
        Assembly assembly = typeof(Licence).Assembly;
        string references = string.Join(",", assembly.GetReferencedAssemblies().Select(name => name.Name + " " + name.Version));
        Check(references == "netstandard 2.0.0.0", "Hwid.Net.dll references " + references);
        var framework = (TargetFrameworkAttribute)assembly.GetCustomAttributes(typeof(TargetFrameworkAttribute), false).Single();
        Check(framework.FrameworkName == ".NETStandard,Version=v2.0", "Hwid.Net.dll targets " + framework.FrameworkName);
    }

    static void DeriveGivesWhatMachineIdGives()
    {
        var cases = new List<Tuple<Func<string>, string[]>>
        {
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("dev01", "PC-4F", 0x1A2B3C4Du, 1252), new[] { "--user", "dev01", "--computer", "PC-4F", "--serial", "1A2B-3C4D" }),
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("", "", 0u, 1252), new[] { "--user", "", "--computer", "", "--serial", "0" }),
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("dev01", "PC-4F", 0xFFFFFFFFu, 1252), new[] { "--user", "dev01", "--computer", "PC-4F", "--serial", "FFFFFFFF" }),
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("Łukasz", "PC-1", 0x1A2B3C4Du, 1250), new[] { "--code-page", "1250", "--user", "Łukasz", "--computer", "PC-1", "--serial", "1A2B-3C4D" }),
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("山田", "PC-1", 0x1A2B3C4Du, 932), new[] { "--code-page", "932", "--user", "山田", "--computer", "PC-1", "--serial", "1A2B-3C4D" }),
            // The bytes Windows gives: José in 1252.
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive(new byte[] { 0x4a, 0x6f, 0x73, 0xe9 }, new byte[] { 0x50, 0x43 }, 7u), new[] { "--code-page", "1252", "--user", "José", "--computer", "PC", "--serial", "7" }),
            // Only the first eight bytes of a name count.
            Tuple.Create<Func<string>, string[]>(() => MachineIdentifier.Derive("administrator", "DESKTOP-7Q2ABCD", 1u, 1252), new[] { "--user", "administ", "--computer", "DESKTOP-", "--serial", "1" }),
        };
        foreach (var entry in cases)
        {
            string expected = MachineId(entry.Item2), actual;
            try { actual = entry.Item1(); } catch (Exception exception) { actual = exception.ToString(); }
            Check(actual == expected && expected.Length == 32, "Derive for " + string.Join(" ", entry.Item2) + ": " + actual + ", machine-id " + expected);
        }
    }

    static void DeriveRefusesValuesAsTheCInterfaceDoes()
    {
        var cases = new List<Tuple<Action, Type, int, string>>
        {
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive("Łukasz", "PC", 1u, 1252), typeof(HwidException), 13, "user in code page 1252"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive("a\ud800", "PC", 1u, 65001), typeof(HwidException), 13, "user in code page 65001"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive("dev01", "PC", 1u, 437), typeof(ArgumentException), 5, "code page 437"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive("dev01", "PC", 1u, -1250), typeof(ArgumentException), 5, "code page -1250"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive((string)null, "PC", 1u, 1252), typeof(ArgumentNullException), 0, "user"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive("dev01", (string)null, 1u, 1252), typeof(ArgumentNullException), 0, "computer"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive((byte[])null, new byte[0], 1u), typeof(ArgumentNullException), 0, "user"),
            Tuple.Create<Action, Type, int, string>(() => MachineIdentifier.Derive(new byte[0], (byte[])null, 1u), typeof(ArgumentNullException), 0, "computer"),
        };
        foreach (var entry in cases)
        {
            Exception thrown = Thrown(entry.Item1);
            string what = "Derive refusing " + entry.Item4 + ": " + thrown;
            Check(thrown != null && thrown.GetType() == entry.Item2 && thrown.Message.Contains(entry.Item4), what);
            var hwid = thrown as HwidException;
            if (hwid != null)
                Check(hwid.Status == entry.Item3 && hwid.Code == "HWID_NOT_IN_CODE_PAGE" && hwid.WindowsError == null, what);
        }
    }

    static readonly Dictionary<int, string> Codes = new Dictionary<int, string>
    {
        { 4, "HWID_NOT_AVAILABLE" }, { 6, "HWID_LICENCE_MALFORMED" }, { 7, "HWID_KEY_NOT_P256" },
        { 8, "HWID_SIGNATURE_MISMATCH" }, { 9, "HWID_OTHER_IDENTIFIERS" }, { 10, "HWID_LICENCE_EXPIRED" },
    };

    static void CheckGivesEachLicenceItsStatus()
    {
        // status 5 is an ArgumentException, as .NET's own bad arguments.
        var cases = new List<Tuple<string, string, string, DateTime?, int>>
        {
            Tuple.Create("valid.licence", PublicKey, Dev01, (DateTime?)null, 0),
            Tuple.Create("valid.licence", PublicKey, Dev01.ToUpperInvariant(), (DateTime?)null, 0),
            Tuple.Create("valid.licence", OtherKey + PublicKey, Dev01, (DateTime?)null, 0),
            Tuple.Create("other-key.licence", OtherKey + PublicKey, Dev01, (DateTime?)null, 0),
            Tuple.Create("other-key.licence", PublicKey, Dev01, (DateTime?)null, 8),
            Tuple.Create("valid.licence", PublicKey, "0123456789abcdef0123456789abcdef", (DateTime?)null, 9),
            Tuple.Create("expired.licence", PublicKey, Dev01, (DateTime?)null, 10),
            Tuple.Create("expired.licence", PublicKey, Dev01, (DateTime?)new DateTime(2000, 12, 31), 0),
            Tuple.Create("valid.licence", PublicKey, Dev01, (DateTime?)new DateTime(2100, 1, 1), 10),
            // A UTC time is its own day, whatever the local zone.
            Tuple.Create("valid.licence", PublicKey, Dev01, (DateTime?)new DateTime(2099, 12, 31, 23, 59, 0, DateTimeKind.Utc), 0),
            Tuple.Create("edited.licence", PublicKey, Dev01, (DateTime?)null, 8),
            Tuple.Create("malformed.licence", PublicKey, Dev01, (DateTime?)null, 6),
            Tuple.Create("valid.licence", "not a key", Dev01, (DateTime?)null, 7),
            Tuple.Create("valid.licence", PublicKey + "\0", Dev01, (DateTime?)null, 7),
            Tuple.Create("valid.licence", PublicKey, "not an identifier", (DateTime?)null, 5),
            Tuple.Create("valid.licence", PublicKey, Dev01 + "\0", (DateTime?)null, 5),
            // This machine's identifier: none here.
            Tuple.Create("valid.licence", PublicKey, (string)null, (DateTime?)null, 4),
        };
        foreach (var entry in cases)
        {
            string what = entry.Item1 + " for " + entry.Item3 + " on " + entry.Item4 + ": ";
            LicenceInfo info = null;
            Exception thrown = Thrown(() => info = Licence.Check(Read(entry.Item1), entry.Item2, entry.Item3, entry.Item4));
            if (entry.Item5 == 0)
            {
                Check(thrown == null && info.Identifiers.Contains(Dev01), what + thrown);
            }
            else if (entry.Item5 == 5)
            {
                Check(thrown != null && thrown.GetType() == typeof(ArgumentException) && ((ArgumentException)thrown).ParamName != null, what + thrown);
            }
            else
            {
                var hwid = thrown as HwidException;
                Check(hwid != null && hwid.Status == entry.Item5 && hwid.Code == Codes[entry.Item5] && hwid.WindowsError == null, what + thrown);
            }
        }
        LicenceInfo valid = Licence.Check(Read("valid.licence"), PublicKey, Dev01);
        Check(string.Join(",", valid.Identifiers) == Dev01 + ",19b1b73d63d4c9ea79f8ca57e9d67095", "identifiers " + string.Join(",", valid.Identifiers));
        Check(valid.Expires == new DateTime(2099, 12, 31) && valid.Expires.Value.Kind == DateTimeKind.Utc, "expires " + valid.Expires);
        Check(valid.Fields.Count == 2 && valid.Fields["product"] == "Acme Draw" && valid.Fields["licensee"] == "Zoë Müller",
              "fields " + string.Join(",", valid.Fields.Select(field => field.Key + "=" + field.Value)));
        Check(Thrown(() => ((IDictionary<string, string>)valid.Fields)["product"] = "Acme Paint") is NotSupportedException, "fields can be changed");
        Check(Licence.Check(Read("no-expiry.licence"), PublicKey, Dev01).Expires == null, "no expiry");
        Check(Thrown(() => Licence.Check(null, PublicKey, Dev01)) is ArgumentNullException, "null licence");
        Check(Thrown(() => Licence.Check(Read("valid.licence"), null, Dev01)) is ArgumentNullException, "null keys");
        string huge = new string('x', 100 * 1024 * 1024);
        Check((Thrown(() => Licence.Check(huge, PublicKey, Dev01)) as HwidException)?.Status == 6, "a 100 MB licence");
    }

    static void OfThisMachineIsNotAvailableOffWindows()
    {
        var thrown = Thrown(() => MachineIdentifier.OfThisMachine()) as HwidException;
        Check(thrown != null && thrown.Status == 4 && thrown.Code == "HWID_NOT_AVAILABLE" && thrown.WindowsError == null, "OfThisMachine: " + thrown);
    }

    static int Main()
    {
        TheAssemblyIsNetStandard();
        DeriveGivesWhatMachineIdGives();
        DeriveRefusesValuesAsTheCInterfaceDoes();
        CheckGivesEachLicenceItsStatus();
        OfThisMachineIsNotAvailableOffWindows();
        Console.WriteLine(passed + " passed, " + failed + " failed");
        return failed == 0 && passed > 0 ? 0 : 1;
    }
}

// A licence screen: the identifier the customer sends to buy a licence,
// then the licence file they got, checked, with what to tell them.
//   LicenceScreen LICENCE_FILE [IDENTIFIER]
// IDENTIFIER checks the licence for that identifier instead of this
// machine's (support, or a server; and anywhere but Windows).
using System;
using System.IO;
using Hwid;

static class LicenceScreen
{
    // The vendor's public keys, as `machine-id licence public --as csharp KEYFILE`
    // prints them: in the program, never read from a file the customer could
    // replace. (This is the project's demo key; put your own here. To rotate
    // a key, ship the new one after the old.)
    const string PublicKeys =
        "-----BEGIN PUBLIC KEY-----\n" +
        "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEPRuoTAG8Jx4e6IZZ2ZjSH4ZW/MDk\n" +
        "CF9rTL4rvQtMP19e7B8mvFB2ys8JsOgHLTkGxl5nE+cb47x0XtrfsuI1cg==\n" +
        "-----END PUBLIC KEY-----\n";
    // One key may sign licences for several products: check that it is ours.
    const string Product = "Acme Draw";

    // What the customer is told for a status that is not success.
    static string Message(HwidException error, string identifier)
    {
        switch (error.Code)
        {
            case "HWID_USER_NAME_FAILED":
            case "HWID_VOLUME_FAILED":
            case "HWID_COMPUTER_NAME_FAILED":
                return "This computer's identifier could not be read (Windows error " + error.WindowsError + ").";
            case "HWID_LICENCE_MALFORMED":
                return "The licence file is damaged. Save it again from the mail, as it came.";
            case "HWID_SIGNATURE_MISMATCH":
                return "This licence was not issued for this product, or was changed.";
            case "HWID_OTHER_IDENTIFIERS":
                return "This licence is for another computer or user account. This computer's identifier is " + identifier + ".";
            case "HWID_LICENCE_EXPIRED":
                return "Your licence has ended.";
            default:
                return "The licence could not be checked (" + error.Code + ").";
        }
    }

    static int Main(string[] args)
    {
        string given = args.Length > 1 ? args[1] : null;
        string identifier;
        try
        {
            identifier = given ?? MachineIdentifier.OfThisMachine();
        }
        catch (HwidException error)
        {
            Console.WriteLine("This computer's identifier could not be read: " + error.Message);
            return 1;
        }
        Console.WriteLine("Your computer's identifier: " + identifier);
        LicenceInfo licence;
        try
        {
            licence = Licence.Check(File.ReadAllText(args[0]), PublicKeys, given);
        }
        catch (HwidException error)
        {
            Console.WriteLine(Message(error, identifier));
            return 1;
        }
        string product, licensee;
        if (!licence.Fields.TryGetValue("product", out product) || product != Product)
        {
            Console.WriteLine("This licence was not issued for this product, or was changed.");
            return 1;
        }
        if (!licence.Fields.TryGetValue("licensee", out licensee)) licensee = "you";
        string until = licence.Expires.HasValue ? " until " + licence.Expires.Value.ToString("yyyy-MM-dd") : "";
        Console.WriteLine("Licensed to " + licensee + until + ".");
        return 0;
    }
}

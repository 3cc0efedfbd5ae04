// Makes an assembly that Mono's compiler built against mscorlib a
// .NET Standard 2.0 one: its one assembly reference becomes netstandard
// 2.0.0.0, which defines (or forwards) every type the wrapper uses, so
// that .NET Framework 4.6.2+ and .NET 6+ both load it as their own.
//   mono Retarget.exe IN.dll OUT.dll
using System;
using Mono.Cecil;

static class Retarget
{
    static int Main(string[] args)
    {
        ModuleDefinition module = ModuleDefinition.ReadModule(args[0]);
        foreach (AssemblyNameReference reference in module.AssemblyReferences)
        {
            if (reference.Name != "mscorlib")
            {
                Console.Error.WriteLine("the wrapper references " + reference.Name + ", not mscorlib alone");
                return 1;
            }
            reference.Name = "netstandard";
            reference.Version = new Version(2, 0, 0, 0);
            reference.PublicKeyToken = new byte[] { 0xcc, 0x7b, 0x13, 0xff, 0xcd, 0x2d, 0xdd, 0x51 };
        }
        module.Write(args[1]);
        return 0;
    }
}

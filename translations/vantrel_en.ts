<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Teditor</name>
    <message>
        <source>Pregled fajla</source>
        <translation>File view</translation>
    </message>
    <message>
        <source>Tabela</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Polozaj u fajlu</source>
        <translation>Place in the file</translation>
    </message>
    <message>
        <source>Slog</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Sledeci</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Prethodni</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Ekran</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>&amp;Editor</source>
        <translation>&amp;Editor</translation>
    </message>
    <message>
        <source>Kopiraj kao</source>
        <translation>Copy as</translation>
    </message>
    <message>
        <source>&amp;Prikaz</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Po&amp;moc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Otvori</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ponovo ucitaj</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Trazi...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>Trazi dalje</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Trazi nazad</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>Idi na...</source>
        <translation>Go to...</translation>
    </message>
    <message>
        <source>Znakovi</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Izlaz</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Tasteri</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Izaberi sve</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Izaberi...</source>
        <translation>Select...</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Hex sa razmacima</source>
        <translation>Hex with spaces</translation>
    </message>
    <message>
        <source>Hex bez razmaka</source>
        <translation>Hex without spaces</translation>
    </message>
    <message>
        <source>C niz</source>
        <translation>C array</translation>
    </message>
    <message>
        <source>Python bajtovi</source>
        <translation>Python bytes</translation>
    </message>
    <message>
        <source>Base64</source>
        <translation>Base64</translation>
    </message>
    <message>
        <source>Tekst 1250</source>
        <translation>Text 1250</translation>
    </message>
    <message>
        <source>Tekst 1252</source>
        <translation>Text 1252</translation>
    </message>
    <message>
        <source>Tekst UTF-8</source>
        <translation>Text UTF-8</translation>
    </message>
    <message>
        <source>Kopiraj poziciju</source>
        <translation>Copy position</translation>
    </message>
    <message>
        <source>Kontrolne sume...</source>
        <translation>Checksums...</translation>
    </message>
    <message>
        <source>Uporedi sa...</source>
        <translation>Compare with...</translation>
    </message>
    <message>
        <source>Zavrsi poredjenje</source>
        <translation>End comparison</translation>
    </message>
    <message>
        <source>Sledeca razlika</source>
        <translation>Next difference</translation>
    </message>
    <message>
        <source>Prethodna razlika</source>
        <translation>Previous difference</translation>
    </message>
    <message>
        <source>Rezultat poredjenja</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>Sacuvaj izbor kao...</source>
        <translation>Save selection as...</translation>
    </message>
    <message>
        <source>Oznaci...</source>
        <translation>Mark...</translation>
    </message>
    <message>
        <source>Sledeca oznaka</source>
        <translation>Next mark</translation>
    </message>
    <message>
        <source>Prethodna oznaka</source>
        <translation>Previous mark</translation>
    </message>
    <message>
        <source>Nalepi oznake</source>
        <translation>Paste marks</translation>
    </message>
    <message>
        <source>Nadji sve...</source>
        <translation>Find all...</translation>
    </message>
</context>
<context>
    <name>mark_dialog</name>
    <message>
        <source>Oznaci</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Oznaka na %1
Ime (moze ostati prazno):</source>
        <translation>Mark at %1
Name (may stay empty):</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_controller</name>
    <message>
        <source>Kontrolne sume</source>
        <translation>Checksums</translation>
    </message>
    <message>
        <source>Racunam kontrolne sume...</source>
        <translation>Computing checksums...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_dialog</name>
    <message>
        <source>Ceo fajl, %1</source>
        <translation>Whole file, %1</translation>
    </message>
    <message>
        <source>Izbor od %1 do %2, %3</source>
        <translation>Selection from %1 to %2, %3</translation>
    </message>
    <message>
        <source>Kontrolne sume</source>
        <translation>Checksums</translation>
    </message>
    <message>
        <source>Racunaj</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_results</name>
    <message>
        <source>Kontrolne sume</source>
        <translation>Checksums</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopiraj %1</source>
        <translation>Copy %1</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>vantrel::Tcompare_controller</name>
    <message>
        <source>Uporedi</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Poredim...</source>
        <translation>Comparing...</translation>
    </message>
    <message>
        <source>razlika, drugi fajl: %1</source>
        <translation>difference, other file: %1</translation>
    </message>
    <message>
        <source>Nema razlika do kraja ovog fajla; drugi fajl je duzi.</source>
        <translation>No differences to the end of this file; the other file is longer.</translation>
    </message>
    <message>
        <source>Nema razlika.</source>
        <translation>No differences.</translation>
    </message>
</context>
<context>
    <name>vantrel::Tcopy_controller</name>
    <message>
        <source>vise od %1</source>
        <translation>more than %1</translation>
    </message>
    <message>
        <source>Izabrano je %1 (%2), a kopira se najvise %3 (%4). Izracunati kontrolne sume izabranog?</source>
        <translation>The selection is %1 (%2), and a copy takes at most %3 (%4). Compute the checksums of the selection?</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopiram...</source>
        <translation>Copying...</translation>
    </message>
    <message>
        <source>Kopirano: %1</source>
        <translation>Copied: %1</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfile_panel</name>
    <message>
        <source>Izbor: %1</source>
        <translation>Selection: %1</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfind_controller</name>
    <message>
        <source>Nista nije izabrano.</source>
        <translation>Nothing is selected.</translation>
    </message>
    <message>
        <source>Trazi</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Trazim...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Nije nadjeno.</source>
        <translation>Not found.</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfind_dialog</name>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Razlikuj velika i mala slova</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Napred</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Nazad</source>
        <translation>Backward</translation>
    </message>
    <message>
        <source>U izabranom</source>
        <translation>In the selection</translation>
    </message>
    <message>
        <source>Trazi</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Trazi:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Vrsta:</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>Kodna strana:</source>
        <translation>Code page:</translation>
    </message>
    <message>
        <source>Smer:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>Izraz</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Nadji sve</source>
        <translation>Find all</translation>
    </message>
    <message>
        <source>Regularni izraz nad bajtovima: \xNN, klase [\x80-\xff], ponavljanja {m,n}, tacka za bilo koji bajt</source>
        <translation>A regular expression over bytes: \xNN, classes [\x80-\xff], repeats {m,n}, a dot for any byte</translation>
    </message>
</context>
<context>
    <name>vantrel::Thelp</name>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Pregled bajtova bilo kog fajla, slog po slog od 256 bajtova. Fajl se samo cita.</source>
        <translation>Looks at the bytes of any file, one page of 256 bytes at a time. The file is only read.</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_chart</name>
    <message>
        <source>Histogram</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Bajt	Broj</source>
        <translation>Byte	Count</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>%1: %2 od %3, %4</source>
        <translation>%1: %2 of %3, %4</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_controller</name>
    <message>
        <source>Histogram</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Slog %1: %2</source>
        <translation>Page %1: %2</translation>
    </message>
    <message>
        <source>Nema izbora</source>
        <translation>No selection</translation>
    </message>
    <message>
        <source>Ceo fajl: %1</source>
        <translation>Whole file: %1</translation>
    </message>
    <message>
        <source>Izbor: %1 do %2, %3</source>
        <translation>Selection: %1 to %2, %3</translation>
    </message>
    <message>
        <source>Brojim...</source>
        <translation>Counting...</translation>
    </message>
    <message>
        <source>Brojim bajtove...</source>
        <translation>Counting bytes...</translation>
    </message>
    <message>
        <source>Prekinuto</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_pane</name>
    <message>
        <source>Slog</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Izbor</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Ceo fajl</source>
        <translation>Whole file</translation>
    </message>
    <message>
        <source>Brojevi histograma</source>
        <translation>Histogram counts</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_table</name>
    <message>
        <source>Bajt</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Broj</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Udeo</source>
        <translation>Share</translation>
    </message>
</context>
<context>
    <name>vantrel::Tinspector</name>
    <message>
        <source>greska</source>
        <translation>error</translation>
    </message>
    <message>
        <source>%1, mali endian</source>
        <translation>%1, little endian</translation>
    </message>
    <message>
        <source>%1, veliki endian</source>
        <translation>%1, big endian</translation>
    </message>
    <message>
        <source>kontrolni %1</source>
        <translation>control %1</translation>
    </message>
    <message>
        <source>nedefinisan</source>
        <translation>undefined</translation>
    </message>
    <message>
        <source>nije pocetak</source>
        <translation>not a start</translation>
    </message>
    <message>
        <source>neispravno</source>
        <translation>invalid</translation>
    </message>
    <message>
        <source>predugacko</source>
        <translation>overlong</translation>
    </message>
    <message>
        <source>surogat</source>
        <translation>surrogate</translation>
    </message>
    <message>
        <source>van opsega</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>Inspektor</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Izbor od</source>
        <translation>Selection from</translation>
    </message>
    <message>
        <source>Izbor do</source>
        <translation>Selection to</translation>
    </message>
    <message>
        <source>Izbor duzina</source>
        <translation>Selection length</translation>
    </message>
    <message>
        <source>%1, dekadno</source>
        <translation>%1, decimal</translation>
    </message>
    <message>
        <source>%1, hex</source>
        <translation>%1, hex</translation>
    </message>
    <message>
        <source>Mali endian</source>
        <translation>Little endian</translation>
    </message>
    <message>
        <source>Veliki endian</source>
        <translation>Big endian</translation>
    </message>
    <message>
        <source>Znak 1250</source>
        <translation>Character 1250</translation>
    </message>
    <message>
        <source>Znak 1252</source>
        <translation>Character 1252</translation>
    </message>
    <message>
        <source>Poredjenje</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>%1, ovaj fajl</source>
        <translation>%1, this file</translation>
    </message>
    <message>
        <source>%1, drugi fajl</source>
        <translation>%1, other file</translation>
    </message>
    <message>
        <source>Bajt</source>
        <translation>Byte</translation>
    </message>
</context>
<context>
    <name>vantrel::Tinspector_controller</name>
    <message>
        <source>Inspektor</source>
        <translation>Inspector</translation>
    </message>
</context>
<context>
    <name>vantrel::Tjob_run</name>
    <message>
        <source>Prekini</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>vantrel::Tkeys_window</name>
    <message>
        <source>Tasteri</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Radnja</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Meni</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmap_controller</name>
    <message>
        <source>Mapa</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Uzorkujem...</source>
        <translation>Sampling...</translation>
    </message>
    <message>
        <source>Citam: %1 %</source>
        <translation>Reading: %1 %</translation>
    </message>
    <message>
        <source>Procitano</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Zaustavljeno</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmap_strip</name>
    <message>
        <source>Mapa fajla</source>
        <translation>File map</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmarks_controller</name>
    <message>
        <source>Oznake</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Kopiraj oznake</source>
        <translation>Copy marks</translation>
    </message>
    <message>
        <source>Nalepi oznake</source>
        <translation>Paste marks</translation>
    </message>
    <message>
        <source>Obrisi</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2), %3</source>
        <translation>%1 (%2), %3</translation>
    </message>
    <message>
        <source>Nema oznaka.</source>
        <translation>No marks.</translation>
    </message>
    <message>
        <source>Nema oznake posle kursora.</source>
        <translation>No mark after the cursor.</translation>
    </message>
    <message>
        <source>Nema oznake pre kursora.</source>
        <translation>No mark before the cursor.</translation>
    </message>
    <message>
        <source>Oznaka je iza kraja fajla.</source>
        <translation>The mark is past the end of the file.</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmarks_model</name>
    <message>
        <source>delom iza kraja fajla</source>
        <translation>partly past the end of the file</translation>
    </message>
    <message>
        <source>iza kraja fajla</source>
        <translation>past the end of the file</translation>
    </message>
    <message>
        <source>Pozicija</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Duzina</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Ime</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Napomena</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>vantrel::Tname_icon_provider</name>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Slika</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Zvuk</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>PDF dokument</source>
        <translation>PDF document</translation>
    </message>
    <message>
        <source>Arhiva</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Slika diska</source>
        <translation>Disk image</translation>
    </message>
</context>
<context>
    <name>vantrel::Topen_dialog</name>
    <message>
        <source>Svi fajlovi (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>&amp;Ime fajla:</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>Vrsta fajlova:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Otvori</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Uporedi sa</source>
        <translation>Compare with</translation>
    </message>
    <message>
        <source>&amp;Otvori</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Uporedi</source>
        <translation>&amp;Compare</translation>
    </message>
    <message>
        <source>Sacuvaj izbor kao</source>
        <translation>Save selection as</translation>
    </message>
    <message>
        <source>&amp;Sacuvaj</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>vantrel::Tresults_controller</name>
    <message>
        <source>Nadjeno</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Nista nije izabrano.</source>
        <translation>Nothing is selected.</translation>
    </message>
    <message>
        <source>Trazim...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Nadji sve</source>
        <translation>Find all</translation>
    </message>
    <message>
        <source>Trazim... nadjeno: %1</source>
        <translation>Searching... found: %1</translation>
    </message>
    <message>
        <source>Prekinuto greskom; nadjeno: %1</source>
        <translation>Stopped by an error; found: %1</translation>
    </message>
    <message>
        <source>Prekinuto; nadjeno: %1</source>
        <translation>Cancelled; found: %1</translation>
    </message>
    <message>
        <source>Stalo na %1 nadjenih: spisak ne prima vise</source>
        <translation>Stopped at %1 found: the list takes no more</translation>
    </message>
    <message>
        <source>Nije nadjeno</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Nadjeno: %1</source>
        <translation>Found: %1</translation>
    </message>
    <message>
        <source>Kopiram...</source>
        <translation>Copying...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tresults_model</name>
    <message>
        <source>greska</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Pozicija</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Duzina</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Bajtovi</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>vantrel::Tsave_controller</name>
    <message>
        <source>Fajl &quot;%1&quot; vec postoji. Zameniti ga?</source>
        <translation>File &quot;%1&quot; already exists. Replace it?</translation>
    </message>
    <message>
        <source>Sacuvaj izbor kao</source>
        <translation>Save selection as</translation>
    </message>
    <message>
        <source>Cuvam...</source>
        <translation>Saving...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tselect_dialog</name>
    <message>
        <source>Do</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Duzina</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Izaberi</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Od:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>0x.. hex, +/- od kursora; duzina bez znaka</source>
        <translation>0x.. hex, +/- from the cursor; a length without a sign</translation>
    </message>
    <message>
        <source>Od</source>
        <translation>From</translation>
    </message>
</context>
<context>
    <name>vantrel::Tstrings_controller</name>
    <message>
        <source>Niske</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Zaustavljeno</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Nije izabrana nijedna vrsta niski.</source>
        <translation>No kind of string is chosen.</translation>
    </message>
    <message>
        <source>Ceo fajl</source>
        <translation>Whole file</translation>
    </message>
    <message>
        <source>Nema izbora</source>
        <translation>No selection</translation>
    </message>
    <message>
        <source>Izbor %1 do %2</source>
        <translation>Selection %1 to %2</translation>
    </message>
    <message>
        <source>Trazim...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Trazim niske...</source>
        <translation>Finding strings...</translation>
    </message>
    <message>
        <source>Trazim... niski: %1</source>
        <translation>Searching... strings: %1</translation>
    </message>
    <message>
        <source>%1, niski: %2</source>
        <translation>%1, strings: %2</translation>
    </message>
    <message>
        <source>%1, niski sa &quot;%2&quot;: %3 od %4</source>
        <translation>%1, strings with &quot;%2&quot;: %3 of %4</translation>
    </message>
    <message>
        <source>%1; stalo posle prvih %2 niski</source>
        <translation>%1; stopped after the first %2 strings</translation>
    </message>
    <message>
        <source>%1; prekinuto</source>
        <translation>%1; stopped</translation>
    </message>
    <message>
        <source>Niska je iza kraja fajla.</source>
        <translation>The string is past the end of the file.</translation>
    </message>
    <message>
        <source>Niske imaju %1, a kopira se najvise %2.</source>
        <translation>The strings hold %1, and at most %2 is copied.</translation>
    </message>
    <message>
        <source>Kopiram...</source>
        <translation>Copying...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tstrings_model</name>
    <message>
        <source>greska</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Pozicija</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Duzina</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Vrsta</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>vantrel::Tstrings_pane</name>
    <message>
        <source>Trazi</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Ceo fajl</source>
        <translation>Whole file</translation>
    </message>
    <message>
        <source>Izbor</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Od 1250, 1252 i ASCII bira se jedna: svaka od njih sadrzi skoro sve niske druge.</source>
        <translation>Of 1250, 1252 and ASCII one is chosen: each holds nearly all the strings of the others.</translation>
    </message>
    <message>
        <source>Najmanje znakova:</source>
        <translation>Fewest characters:</translation>
    </message>
    <message>
        <source>Sadrzi:</source>
        <translation>Contains:</translation>
    </message>
    <message>
        <source>Prikazuju se samo niske koje sadrze ovaj tekst (mala i velika slova isto).</source>
        <translation>Only the strings that contain this text are shown (small and capital letters alike).</translation>
    </message>
</context>
<context>
    <name>vantrel::compare_dialog</name>
    <message>
        <source>Rezultat poredjenja</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ovaj fajl</source>
        <translation>This file</translation>
    </message>
    <message>
        <source>Velicina</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Drugi fajl</source>
        <translation>Other file</translation>
    </message>
    <message>
        <source>Rezultat</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>fajlovi su jednaki</source>
        <translation>the files are equal</translation>
    </message>
    <message>
        <source>fajlovi se razlikuju</source>
        <translation>the files differ</translation>
    </message>
    <message>
        <source>Prva razlika</source>
        <translation>First difference</translation>
    </message>
    <message>
        <source>nema</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Razlicitih bajtova</source>
        <translation>Differing bytes</translation>
    </message>
    <message>
        <source>Nizova razlika</source>
        <translation>Runs of differences</translation>
    </message>
</context>
<context>
    <name>vantrel::counted_bytes</name>
    <message numerus="yes">
        <source>%1 bajtova</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vantrel::error_box</name>
    <message>
        <source>Da</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Fajl &quot;%1&quot;</source>
        <translation>File &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Fajl &quot;%1&quot; u folderu %2</source>
        <translation>File &quot;%1&quot; in the folder %2</translation>
    </message>
</context>
<context>
    <name>vantrel::first_run_hint</name>
    <message>
        <source>Otvori fajl (%1) ili ga prevuci ovde</source>
        <translation>Open a file (%1) or drop it here</translation>
    </message>
</context>
<context>
    <name>vantrel::go_to_dialog</name>
    <message>
        <source>Idi na</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Pozicija (0x.. hex, +/- od kursora):</source>
        <translation>Position (0x.. hex, +/- from the cursor):</translation>
    </message>
    <message>
        <source>Idi</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vantrel::grid_accessible</name>
    <message>
        <source>kontrolni znak</source>
        <translation>control character</translation>
    </message>
    <message>
        <source>nedefinisan znak</source>
        <translation>undefined character</translation>
    </message>
    <message>
        <source>razmak</source>
        <translation>space</translation>
    </message>
    <message>
        <source>tvrdi razmak</source>
        <translation>no-break space</translation>
    </message>
    <message>
        <source>meka crtica</source>
        <translation>soft hyphen</translation>
    </message>
    <message>
        <source>prazno</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>kolona %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>red %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>%1, red %2, kolona %3</source>
        <translation>%1, row %2, column %3</translation>
    </message>
</context>
<context>
    <name>vantrel::key_table</name>
    <message>
        <source>otvara fajl</source>
        <translation>opens a file</translation>
    </message>
    <message>
        <source>ponovo cita otvoreni fajl, kad se promenio na disku</source>
        <translation>reads the open file again, when it changed on disk</translation>
    </message>
    <message>
        <source>poslednja pretraga ponovo, posle bajta pod kursorom</source>
        <translation>the last search again, after the cursor&apos;s byte</translation>
    </message>
    <message>
        <source>poslednja pretraga ponovo, pre bajta pod kursorom</source>
        <translation>the last search again, before the cursor&apos;s byte</translation>
    </message>
    <message>
        <source>ide na bajt: broj od 0, 0x.. hex, ili +/- od kursora</source>
        <translation>goes to a byte: a number from 0, 0x.. hex, or +/- from the cursor</translation>
    </message>
    <message>
        <source>izabere ceo fajl</source>
        <translation>selects the whole file</translation>
    </message>
    <message>
        <source>izabere bajtove od jednog mesta do drugog, ili toliko bajtova</source>
        <translation>selects the bytes from one place to another, or so many bytes</translation>
    </message>
    <message>
        <source>kopira izabrane bajtove (ili bajt pod kursorom) kao hex</source>
        <translation>copies the selected bytes (or the cursor&apos;s byte) as hex</translation>
    </message>
    <message>
        <source>kopira mesto kursora u fajlu, dekadno i hex</source>
        <translation>copies the cursor&apos;s place in the file, in decimal and hex</translation>
    </message>
    <message>
        <source>kontrolne sume izabranog (ili celog fajla)</source>
        <translation>checksums of the selection (or of the whole file)</translation>
    </message>
    <message>
        <source>uporedjuje otvoreni fajl sa drugim</source>
        <translation>compares the open file with another</translation>
    </message>
    <message>
        <source>sledeci bajt koji se razlikuje od drugog fajla</source>
        <translation>the next byte that differs from the other file</translation>
    </message>
    <message>
        <source>prethodni bajt koji se razlikuje od drugog fajla</source>
        <translation>the previous byte that differs from the other file</translation>
    </message>
    <message>
        <source>zatvara program</source>
        <translation>closes the program</translation>
    </message>
    <message>
        <source>bajtovi tabele kao hex, pa opet kao znakovi</source>
        <translation>the table&apos;s bytes as hex, and back as characters</translation>
    </message>
    <message>
        <source>otvara i zatvara inspektor vrednosti</source>
        <translation>opens and closes the value inspector</translation>
    </message>
    <message>
        <source>otvara i zatvara mapu fajla</source>
        <translation>opens and closes the file map</translation>
    </message>
    <message>
        <source>otvara i zatvara histogram vrednosti bajtova</source>
        <translation>opens and closes the histogram of byte values</translation>
    </message>
    <message>
        <source>ovaj spisak tastera</source>
        <translation>this list of keys</translation>
    </message>
    <message>
        <source>otvara meni; zatim strelice i Enter</source>
        <translation>opens the menu; then the arrow keys and Enter</translation>
    </message>
    <message>
        <source>Alt+E</source>
        <translation>Alt+E</translation>
    </message>
    <message>
        <source>otvara meni Editor</source>
        <translation>opens the Editor menu</translation>
    </message>
    <message>
        <source>Alt+P</source>
        <translation>Alt+V</translation>
    </message>
    <message>
        <source>otvara meni Prikaz</source>
        <translation>opens the View menu</translation>
    </message>
    <message>
        <source>Alt+M</source>
        <translation>Alt+H</translation>
    </message>
    <message>
        <source>otvara meni Pomoc</source>
        <translation>opens the Help menu</translation>
    </message>
    <message>
        <source>Alt+J</source>
        <translation>Alt+J</translation>
    </message>
    <message>
        <source>otvara meni Jezik / Language</source>
        <translation>opens the Jezik / Language menu</translation>
    </message>
    <message>
        <source>Strelice</source>
        <translation>Arrows</translation>
    </message>
    <message>
        <source>Tabela: bajt levo, desno, gore, dole; sa ivice u susedni red ili slog</source>
        <translation>Table: a byte left, right, up, down; from the edge into the next row or page</translation>
    </message>
    <message>
        <source>Home / End</source>
        <translation>Home / End</translation>
    </message>
    <message>
        <source>Tabela: kraj prethodnog reda / pocetak sledeceg</source>
        <translation>Table: the end of the previous row / the start of the next</translation>
    </message>
    <message>
        <source>Ctrl+Levo / Ctrl+Desno</source>
        <translation>Ctrl+Left / Ctrl+Right</translation>
    </message>
    <message>
        <source>Tabela: isto sto Home / End</source>
        <translation>Table: the same as Home / End</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation>Tab / Shift+Tab</translation>
    </message>
    <message>
        <source>Tabela: bajt napred / nazad</source>
        <translation>Table: a byte forward / back</translation>
    </message>
    <message>
        <source>PgDown, Ctrl+PgDown</source>
        <translation>PgDown, Ctrl+PgDown</translation>
    </message>
    <message>
        <source>Tabela: sledeci slog, ista kolona</source>
        <translation>Table: the next page, the same column</translation>
    </message>
    <message>
        <source>PgUp, Ctrl+PgUp</source>
        <translation>PgUp, Ctrl+PgUp</translation>
    </message>
    <message>
        <source>Tabela: prethodni slog, ista kolona</source>
        <translation>Table: the previous page, the same column</translation>
    </message>
    <message>
        <source>Ctrl+Home / Ctrl+End</source>
        <translation>Ctrl+Home / Ctrl+End</translation>
    </message>
    <message>
        <source>Tabela: kroz gornji levi / donji desni ugao u prethodni / sledeci slog</source>
        <translation>Table: through the top left / bottom right corner into the previous / next page</translation>
    </message>
    <message>
        <source>Klik</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>Tabela: kursor na bajt pod misem</source>
        <translation>Table: the cursor to the byte under the mouse</translation>
    </message>
    <message>
        <source>Prevlacenje misem</source>
        <translation>Mouse drag</translation>
    </message>
    <message>
        <source>Tabela: kursor prati mis i bira bajtove sloga; van tabele ide dalje ka njemu</source>
        <translation>Table: the cursor follows the mouse and selects the page&apos;s bytes; outside the table it goes on towards it</translation>
    </message>
    <message>
        <source>Tocak misa</source>
        <translation>Mouse wheel</translation>
    </message>
    <message>
        <source>Tabela: red dole / gore, kao strelice</source>
        <translation>Table: a row down / up, as the arrow keys</translation>
    </message>
    <message>
        <source>Shift+tasteri tabele</source>
        <translation>Shift+the table&apos;s keys</translation>
    </message>
    <message>
        <source>Tabela: kursor ide kao bez Shift, a izbor se siri do njega</source>
        <translation>Table: the cursor moves as without Shift, and the selection grows to it</translation>
    </message>
    <message>
        <source>Shift+klik</source>
        <translation>Shift+click</translation>
    </message>
    <message>
        <source>Tabela: siri izbor do bajta pod misem</source>
        <translation>Table: grows the selection to the byte under the mouse</translation>
    </message>
    <message>
        <source>Klik na Sledeci / Prethodni</source>
        <translation>Click on Next / Previous</translation>
    </message>
    <message>
        <source>Slog: sledeci / prethodni slog</source>
        <translation>Page: the next / previous page</translation>
    </message>
    <message>
        <source>Cifre</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>Lista slogova: sledeci slog ciji broj pocinje otkucanim ciframa</source>
        <translation>Page list: the next page whose number starts with the digits typed</translation>
    </message>
    <message>
        <source>Strelice, PgUp, PgDown, Home, End, tocak</source>
        <translation>Arrows, PgUp, PgDown, Home, End, wheel</translation>
    </message>
    <message>
        <source>Lista slogova: bira slog</source>
        <translation>Page list: chooses a page</translation>
    </message>
    <message>
        <source>Alt+Dole, F4</source>
        <translation>Alt+Down, F4</translation>
    </message>
    <message>
        <source>Lista slogova: otvara spisak slogova</source>
        <translation>Page list: opens the list of pages</translation>
    </message>
    <message>
        <source>Mis</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>Klizac: mesto u fajlu</source>
        <translation>Slider: a place in the file</translation>
    </message>
    <message>
        <source>Strelice, Home, End</source>
        <translation>Arrows, Home, End</translation>
    </message>
    <message>
        <source>Klizac: pocetak / kraj fajla</source>
        <translation>Slider: the start / end of the file</translation>
    </message>
    <message>
        <source>PgUp / PgDown</source>
        <translation>PgUp / PgDown</translation>
    </message>
    <message>
        <source>Klizac: dva posto fajla napred / nazad</source>
        <translation>Slider: two percent of the file forward / back</translation>
    </message>
    <message>
        <source>Klik, prevlacenje na mapi</source>
        <translation>Click, drag on the map</translation>
    </message>
    <message>
        <source>Mapa: slog na tom mestu fajla, kursor u istoj celiji</source>
        <translation>Map: the page at that place of the file, the cursor in the same cell</translation>
    </message>
    <message>
        <source>Tocak misa na mapi</source>
        <translation>Mouse wheel on the map</translation>
    </message>
    <message>
        <source>Mapa: sledeci / prethodni slog</source>
        <translation>Map: the next / previous page</translation>
    </message>
    <message>
        <source>Strelice, PgUp, PgDown, Home, End na mapi</source>
        <translation>Arrows, PgUp, PgDown, Home, End on the map</translation>
    </message>
    <message>
        <source>Mapa: susedni odeljak, 1/16 mape, prvi / poslednji odeljak</source>
        <translation>Map: the next bin, 1/16 of the map, the first / last bin</translation>
    </message>
    <message>
        <source>Ctrl+C u histogramu</source>
        <translation>Ctrl+C in the histogram</translation>
    </message>
    <message>
        <source>Histogram: kopira brojeve</source>
        <translation>Histogram: copies the counts</translation>
    </message>
    <message>
        <source>Prevuci fajl na prozor</source>
        <translation>Drop a file on the window</translation>
    </message>
    <message>
        <source>otvara ga</source>
        <translation>opens it</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <source>ponistava izbor; prekida posao koji traje; zatvara panel koji ima fokus i ovaj spisak</source>
        <translation>clears the selection; stops a job that runs; closes the pane that has the focus, and this list</translation>
    </message>
    <message>
        <source>cuva izabrano (ili ceo fajl) kao novi fajl</source>
        <translation>saves the selection (or the whole file) as a new file</translation>
    </message>
    <message>
        <source>oznacava bajt pod kursorom ili izabrano, sa imenom ili bez</source>
        <translation>marks the byte under the cursor or the selection, with a name or without</translation>
    </message>
    <message>
        <source>sledeca oznaka posle kursora</source>
        <translation>next mark after the cursor</translation>
    </message>
    <message>
        <source>prethodna oznaka pre kursora</source>
        <translation>previous mark before the cursor</translation>
    </message>
    <message>
        <source>dodaje oznake iz kopiranog teksta, jednu po redu</source>
        <translation>adds marks from copied text, one a line</translation>
    </message>
    <message>
        <source>otvara i zatvara spisak oznaka</source>
        <translation>opens and closes the list of marks</translation>
    </message>
    <message>
        <source>otvara i zatvara spisak niski (tekstova) fajla</source>
        <translation>opens and closes the list of the file&apos;s strings (texts)</translation>
    </message>
    <message>
        <source>fokus na sledeci otvoreni panel, posle poslednjeg opet na tabelu</source>
        <translation>focus to the next open pane, after the last back to the table</translation>
    </message>
    <message>
        <source>fokus na prethodni otvoreni panel, ili na tabelu</source>
        <translation>focus to the previous open pane, or to the table</translation>
    </message>
    <message>
        <source>Klik, Enter u oznakama</source>
        <translation>Click, Enter in the marks</translation>
    </message>
    <message>
        <source>Oznake: ide na oznaku</source>
        <translation>Marks: goes to the mark</translation>
    </message>
    <message>
        <source>Delete u oznakama</source>
        <translation>Delete in the marks</translation>
    </message>
    <message>
        <source>Oznake: brise izabrane oznake</source>
        <translation>Marks: deletes the chosen marks</translation>
    </message>
    <message>
        <source>Ctrl+C u oznakama</source>
        <translation>Ctrl+C in the marks</translation>
    </message>
    <message>
        <source>Oznake: kopira spisak kao tekst, koji Nalepi oznake vraca</source>
        <translation>Marks: copies the list as text, which Paste marks brings back</translation>
    </message>
    <message>
        <source>Klik, Enter u niskama</source>
        <translation>Click, Enter in the strings</translation>
    </message>
    <message>
        <source>Niske: ide na nisku i uokviruje je</source>
        <translation>Strings: goes to the string and frames it</translation>
    </message>
    <message>
        <source>Ctrl+C u niskama</source>
        <translation>Ctrl+C in the strings</translation>
    </message>
    <message>
        <source>Niske: kopira izabrane niske (ili sve)</source>
        <translation>Strings: copies the chosen strings (or all)</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab u panelu</source>
        <translation>Tab / Shift+Tab in a pane</translation>
    </message>
    <message>
        <source>Panel: sledece / prethodno polje, dugme ili crtez panela</source>
        <translation>Pane: next / previous field, button or chart of the pane</translation>
    </message>
    <message>
        <source>Ctrl+Shift+D u panelu</source>
        <translation>Ctrl+Shift+D in a pane</translation>
    </message>
    <message>
        <source>Panel: odvaja ga u poseban prozor, ili ga vraca uz tabelu</source>
        <translation>Pane: floats it as a window of its own, or docks it by the table again</translation>
    </message>
    <message>
        <source>Ctrl+F4 u panelu</source>
        <translation>Ctrl+F4 in a pane</translation>
    </message>
    <message>
        <source>Panel: zatvara ga, kao Escape; fokus ide na tabelu</source>
        <translation>Pane: closes it, as Escape does; the focus goes to the table</translation>
    </message>
    <message>
        <source>trazi bajtove (hex), tekst ili izraz</source>
        <translation>finds bytes (hex), text or an expression</translation>
    </message>
    <message>
        <source>nadje sva mesta (tekst, hex ili izraz) i izlista ih u panelu Nadjeno</source>
        <translation>finds every place (text, hex or an expression) and lists them in the Found pane</translation>
    </message>
    <message>
        <source>otvara i zatvara spisak onoga sto je Nadji sve nasao</source>
        <translation>opens and closes the list of what Find all found</translation>
    </message>
    <message>
        <source>Klik, Enter u spisku Nadjeno</source>
        <translation>Click, Enter in the Found list</translation>
    </message>
    <message>
        <source>Nadjeno: ide na to mesto i oznaci ga</source>
        <translation>Found: goes to the place and marks it</translation>
    </message>
    <message>
        <source>Ctrl+C u spisku Nadjeno</source>
        <translation>Ctrl+C in the Found list</translation>
    </message>
    <message>
        <source>Nadjeno: kopira izabrane redove (ili sve), red po mestu</source>
        <translation>Found: copies the chosen rows (or all), a line a place</translation>
    </message>
</context>
<context>
    <name>vantrel::map_texts</name>
    <message>
        <source>rupa</source>
        <translation>hole</translation>
    </message>
    <message>
        <source>nule</source>
        <translation>zeros</translation>
    </message>
    <message>
        <source>tekst</source>
        <translation>text</translation>
    </message>
    <message>
        <source>niska entropija</source>
        <translation>low entropy</translation>
    </message>
    <message>
        <source>sazeto ili sifrovano</source>
        <translation>compressed or encrypted</translation>
    </message>
    <message>
        <source>slog na ekranu</source>
        <translation>page on show</translation>
    </message>
    <message>
        <source>izbor</source>
        <translation>selection</translation>
    </message>
    <message>
        <source>razlike</source>
        <translation>differences</translation>
    </message>
    <message>
        <source>nadjeno</source>
        <translation>found</translation>
    </message>
    <message>
        <source>jos nije procitan</source>
        <translation>not read yet</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4: %5</source>
        <translation>bin %1 of %2, %3 to %4: %5</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4, %5 bita po bajtu (uzorak): %6</source>
        <translation>bin %1 of %2, %3 to %4, %5 bits per byte (sample): %6</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4, %5 bita po bajtu: %6</source>
        <translation>bin %1 of %2, %3 to %4, %5 bits per byte: %6</translation>
    </message>
    <message>
        <source>%1, %2 % rupa</source>
        <translation>%1, %2 % hole</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>oznake</source>
        <translation>marks</translation>
    </message>
    <message>
        <source>nadjeno sve</source>
        <translation>found by Find all</translation>
    </message>
</context>
<context>
    <name>vantrel::other_end</name>
    <message>
        <source>Nije nadjeno do kraja fajla. Traziti od pocetka?</source>
        <translation>Not found up to the end of the file. Search from the start?</translation>
    </message>
    <message>
        <source>Nije nadjeno do pocetka fajla. Traziti od kraja?</source>
        <translation>Not found up to the start of the file. Search from the end?</translation>
    </message>
    <message>
        <source>Nije nadjeno do kraja izabranog. Traziti od pocetka izabranog?</source>
        <translation>Not found up to the end of the selection. Search from the start of the selection?</translation>
    </message>
    <message>
        <source>Nije nadjeno do pocetka izabranog. Traziti od kraja izabranog?</source>
        <translation>Not found up to the start of the selection. Search from the end of the selection?</translation>
    </message>
    <message>
        <source>Nema vise razlika do kraja fajla. Traziti od pocetka?</source>
        <translation>No more differences up to the end of the file. Search from the start?</translation>
    </message>
    <message>
        <source>Nema vise razlika do pocetka fajla. Traziti od kraja?</source>
        <translation>No more differences up to the start of the file. Search from the end?</translation>
    </message>
</context>
<context>
    <name>vantrel::page_accessible</name>
    <message>
        <source>Slog</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Slog %1</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>vantrel::shown_file</name>
    <message>
        <source>Promenjen, F5</source>
        <translation>Changed, F5</translation>
    </message>
    <message>
        <source>Fajl je na disku promenjen (velicina ili vreme izmene) posle citanja. Prikazano je ono sto je procitano; F5 ga cita ponovo.
%1</source>
        <translation>The file changed on disk (its size or its time of change) after it was read. What was read is on show; F5 reads it again.
%1</translation>
    </message>
    <message>
        <source>Zamenjen</source>
        <translation>Replaced</translation>
    </message>
    <message>
        <source>Pod imenom fajla je sada drugi fajl. Prikazan je onaj koji je otvoren; novi se otvara sa Otvori.
%1</source>
        <translation>Another file now stands under the file&apos;s name. The one that was opened is on show; Open opens the new one.
%1</translation>
    </message>
    <message>
        <source>Obrisan</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Fajl je obrisan sa diska. Prikazan je i dalje, dok je otvoren.
%1</source>
        <translation>The file was deleted from the disk. It is still on show while it is open.
%1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Teditor</name>
    <message>
        <source>Pregled fajla</source>
        <translation type="vanished">File view</translation>
    </message>
    <message>
        <source>Tabela</source>
        <translation type="vanished">Table</translation>
    </message>
    <message>
        <source>Polozaj u fajlu</source>
        <translation type="vanished">Place in the file</translation>
    </message>
    <message>
        <source>Slog</source>
        <translation type="vanished">Page</translation>
    </message>
    <message>
        <source>Sledeci</source>
        <translation type="vanished">Next</translation>
    </message>
    <message>
        <source>Prethodni</source>
        <translation type="vanished">Previous</translation>
    </message>
    <message>
        <source>Ekran</source>
        <translation type="vanished">Screen</translation>
    </message>
    <message>
        <source>&amp;Editor</source>
        <translation type="vanished">&amp;Editor</translation>
    </message>
    <message>
        <source>Kopiraj kao</source>
        <translation type="vanished">Copy as</translation>
    </message>
    <message>
        <source>&amp;Prikaz</source>
        <translation type="vanished">&amp;View</translation>
    </message>
    <message>
        <source>Po&amp;moc</source>
        <translation type="vanished">&amp;Help</translation>
    </message>
    <message>
        <source>Otvori</source>
        <translation type="vanished">Open</translation>
    </message>
    <message>
        <source>Ponovo ucitaj</source>
        <translation type="vanished">Reload</translation>
    </message>
    <message>
        <source>Trazi...</source>
        <translation type="vanished">Find...</translation>
    </message>
    <message>
        <source>Trazi dalje</source>
        <translation type="vanished">Find next</translation>
    </message>
    <message>
        <source>Trazi nazad</source>
        <translation type="vanished">Find previous</translation>
    </message>
    <message>
        <source>Idi na...</source>
        <translation type="vanished">Go to...</translation>
    </message>
    <message>
        <source>Znakovi</source>
        <translation type="vanished">Characters</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation type="vanished">Hex</translation>
    </message>
    <message>
        <source>Izlaz</source>
        <translation type="vanished">Exit</translation>
    </message>
    <message>
        <source>Tasteri</source>
        <translation type="vanished">Keys</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation type="vanished">About</translation>
    </message>
    <message>
        <source>Izaberi sve</source>
        <translation type="vanished">Select all</translation>
    </message>
    <message>
        <source>Izaberi...</source>
        <translation type="vanished">Select...</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation type="vanished">Copy</translation>
    </message>
    <message>
        <source>Hex sa razmacima</source>
        <translation type="vanished">Hex with spaces</translation>
    </message>
    <message>
        <source>Hex bez razmaka</source>
        <translation type="vanished">Hex without spaces</translation>
    </message>
    <message>
        <source>C niz</source>
        <translation type="vanished">C array</translation>
    </message>
    <message>
        <source>Python bajtovi</source>
        <translation type="vanished">Python bytes</translation>
    </message>
    <message>
        <source>Base64</source>
        <translation type="vanished">Base64</translation>
    </message>
    <message>
        <source>Tekst 1250</source>
        <translation type="vanished">Text 1250</translation>
    </message>
    <message>
        <source>Tekst 1252</source>
        <translation type="vanished">Text 1252</translation>
    </message>
    <message>
        <source>Tekst UTF-8</source>
        <translation type="vanished">Text UTF-8</translation>
    </message>
    <message>
        <source>Kopiraj poziciju</source>
        <translation type="vanished">Copy position</translation>
    </message>
    <message>
        <source>Kontrolne sume...</source>
        <translation type="vanished">Checksums...</translation>
    </message>
    <message>
        <source>Uporedi sa...</source>
        <translation type="vanished">Compare with...</translation>
    </message>
    <message>
        <source>Zavrsi poredjenje</source>
        <translation type="vanished">End comparison</translation>
    </message>
    <message>
        <source>Sledeca razlika</source>
        <translation type="vanished">Next difference</translation>
    </message>
    <message>
        <source>Prethodna razlika</source>
        <translation type="vanished">Previous difference</translation>
    </message>
    <message>
        <source>Rezultat poredjenja</source>
        <translation type="vanished">Comparison result</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_controller</name>
    <message>
        <source>Kontrolne sume</source>
        <translation type="vanished">Checksums</translation>
    </message>
    <message>
        <source>Racunam kontrolne sume...</source>
        <translation type="vanished">Computing checksums...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_dialog</name>
    <message>
        <source>Ceo fajl, %1</source>
        <translation type="vanished">Whole file, %1</translation>
    </message>
    <message>
        <source>Izbor od %1 do %2, %3</source>
        <translation type="vanished">Selection from %1 to %2, %3</translation>
    </message>
    <message>
        <source>Kontrolne sume</source>
        <translation type="vanished">Checksums</translation>
    </message>
    <message>
        <source>Racunaj</source>
        <translation type="vanished">Compute</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation type="vanished">Cancel</translation>
    </message>
</context>
<context>
    <name>vantrel::Tchecksum_results</name>
    <message>
        <source>Kontrolne sume</source>
        <translation type="vanished">Checksums</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation type="vanished">Copy</translation>
    </message>
    <message>
        <source>Kopiraj %1</source>
        <translation type="vanished">Copy %1</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation type="vanished">Close</translation>
    </message>
</context>
<context>
    <name>vantrel::Tcompare_controller</name>
    <message>
        <source>Uporedi</source>
        <translation type="vanished">Compare</translation>
    </message>
    <message>
        <source>Poredim...</source>
        <translation type="vanished">Comparing...</translation>
    </message>
    <message>
        <source>razlika, drugi fajl: %1</source>
        <translation type="vanished">difference, other file: %1</translation>
    </message>
    <message>
        <source>Nema razlika do kraja ovog fajla; drugi fajl je duzi.</source>
        <translation type="vanished">No differences to the end of this file; the other file is longer.</translation>
    </message>
    <message>
        <source>Nema razlika.</source>
        <translation type="vanished">No differences.</translation>
    </message>
</context>
<context>
    <name>vantrel::Tcopy_controller</name>
    <message>
        <source>vise od %1</source>
        <translation type="vanished">more than %1</translation>
    </message>
    <message>
        <source>Izabrano je %1 (%2), a kopira se najvise %3 (%4). Izracunati kontrolne sume izabranog?</source>
        <translation type="vanished">The selection is %1 (%2), and a copy takes at most %3 (%4). Compute the checksums of the selection?</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation type="vanished">Copy</translation>
    </message>
    <message>
        <source>Kopiram...</source>
        <translation type="vanished">Copying...</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfile_panel</name>
    <message>
        <source>Izbor: %1</source>
        <translation type="vanished">Selection: %1</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfind_controller</name>
    <message>
        <source>Nista nije izabrano.</source>
        <translation type="vanished">Nothing is selected.</translation>
    </message>
    <message>
        <source>Trazi</source>
        <translation type="vanished">Find</translation>
    </message>
    <message>
        <source>Trazim...</source>
        <translation type="vanished">Searching...</translation>
    </message>
    <message>
        <source>Nije nadjeno.</source>
        <translation type="vanished">Not found.</translation>
    </message>
</context>
<context>
    <name>vantrel::Tfind_dialog</name>
    <message>
        <source>Tekst</source>
        <translation type="vanished">Text</translation>
    </message>
    <message>
        <source>Razlikuj velika i mala slova</source>
        <translation type="vanished">Match case</translation>
    </message>
    <message>
        <source>Napred</source>
        <translation type="vanished">Forward</translation>
    </message>
    <message>
        <source>Nazad</source>
        <translation type="vanished">Backward</translation>
    </message>
    <message>
        <source>U izabranom</source>
        <translation type="vanished">In the selection</translation>
    </message>
    <message>
        <source>Trazi</source>
        <translation type="vanished">Find</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation type="vanished">Cancel</translation>
    </message>
    <message>
        <source>Trazi:</source>
        <translation type="vanished">Find:</translation>
    </message>
    <message>
        <source>Vrsta:</source>
        <translation type="vanished">Kind:</translation>
    </message>
    <message>
        <source>Kodna strana:</source>
        <translation type="vanished">Code page:</translation>
    </message>
    <message>
        <source>Smer:</source>
        <translation type="vanished">Direction:</translation>
    </message>
</context>
<context>
    <name>vantrel::Thelp</name>
    <message>
        <source>O programu</source>
        <translation type="vanished">About</translation>
    </message>
    <message>
        <source>Pregled bajtova bilo kog fajla, slog po slog od 256 bajtova. Fajl se samo cita.</source>
        <translation type="vanished">Looks at the bytes of any file, one page of 256 bytes at a time. The file is only read.</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_chart</name>
    <message>
        <source>Histogram</source>
        <translation type="vanished">Histogram</translation>
    </message>
    <message>
        <source>%1: %2 od %3, %4 %</source>
        <translation type="vanished">%1: %2 of %3, %4 %</translation>
    </message>
    <message>
        <source>Bajt	Broj</source>
        <translation type="vanished">Byte	Count</translation>
    </message>
    <message>
        <source>Kopiraj</source>
        <translation type="vanished">Copy</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_controller</name>
    <message>
        <source>Histogram</source>
        <translation type="vanished">Histogram</translation>
    </message>
    <message>
        <source>Slog %1: %2</source>
        <translation type="vanished">Page %1: %2</translation>
    </message>
    <message>
        <source>Nema izbora</source>
        <translation type="vanished">No selection</translation>
    </message>
    <message>
        <source>Ceo fajl: %1</source>
        <translation type="vanished">Whole file: %1</translation>
    </message>
    <message>
        <source>Izbor: %1 do %2, %3</source>
        <translation type="vanished">Selection: %1 to %2, %3</translation>
    </message>
    <message>
        <source>Brojim...</source>
        <translation type="vanished">Counting...</translation>
    </message>
    <message>
        <source>Brojim bajtove...</source>
        <translation type="vanished">Counting bytes...</translation>
    </message>
    <message>
        <source>Prekinuto</source>
        <translation type="vanished">Cancelled</translation>
    </message>
</context>
<context>
    <name>vantrel::Thistogram_pane</name>
    <message>
        <source>Slog</source>
        <translation type="vanished">Page</translation>
    </message>
    <message>
        <source>Izbor</source>
        <translation type="vanished">Selection</translation>
    </message>
    <message>
        <source>Ceo fajl</source>
        <translation type="vanished">Whole file</translation>
    </message>
</context>
<context>
    <name>vantrel::Tinspector</name>
    <message>
        <source>greska</source>
        <translation type="vanished">error</translation>
    </message>
    <message>
        <source>%1, mali endian</source>
        <translation type="vanished">%1, little endian</translation>
    </message>
    <message>
        <source>%1, veliki endian</source>
        <translation type="vanished">%1, big endian</translation>
    </message>
    <message>
        <source>kontrolni %1</source>
        <translation type="vanished">control %1</translation>
    </message>
    <message>
        <source>nedefinisan</source>
        <translation type="vanished">undefined</translation>
    </message>
    <message>
        <source>nije pocetak</source>
        <translation type="vanished">not a start</translation>
    </message>
    <message>
        <source>neispravno</source>
        <translation type="vanished">invalid</translation>
    </message>
    <message>
        <source>predugacko</source>
        <translation type="vanished">overlong</translation>
    </message>
    <message>
        <source>surogat</source>
        <translation type="vanished">surrogate</translation>
    </message>
    <message>
        <source>van opsega</source>
        <translation type="vanished">out of range</translation>
    </message>
    <message>
        <source>Inspektor</source>
        <translation type="vanished">Inspector</translation>
    </message>
    <message>
        <source>Izbor od</source>
        <translation type="vanished">Selection from</translation>
    </message>
    <message>
        <source>Izbor do</source>
        <translation type="vanished">Selection to</translation>
    </message>
    <message>
        <source>Izbor duzina</source>
        <translation type="vanished">Selection length</translation>
    </message>
    <message>
        <source>%1, dekadno</source>
        <translation type="vanished">%1, decimal</translation>
    </message>
    <message>
        <source>%1, hex</source>
        <translation type="vanished">%1, hex</translation>
    </message>
    <message>
        <source>Mali endian</source>
        <translation type="vanished">Little endian</translation>
    </message>
    <message>
        <source>Veliki endian</source>
        <translation type="vanished">Big endian</translation>
    </message>
    <message>
        <source>Znak 1250</source>
        <translation type="vanished">Character 1250</translation>
    </message>
    <message>
        <source>Znak 1252</source>
        <translation type="vanished">Character 1252</translation>
    </message>
    <message>
        <source>Poredjenje</source>
        <translation type="vanished">Comparison</translation>
    </message>
    <message>
        <source>%1, ovaj fajl</source>
        <translation type="vanished">%1, this file</translation>
    </message>
    <message>
        <source>%1, drugi fajl</source>
        <translation type="vanished">%1, other file</translation>
    </message>
    <message>
        <source>Bajt</source>
        <translation type="vanished">Byte</translation>
    </message>
</context>
<context>
    <name>vantrel::Tinspector_controller</name>
    <message>
        <source>Inspektor</source>
        <translation type="vanished">Inspector</translation>
    </message>
</context>
<context>
    <name>vantrel::Tjob_run</name>
    <message>
        <source>Prekini</source>
        <translation type="vanished">Stop</translation>
    </message>
</context>
<context>
    <name>vantrel::Tkeys_window</name>
    <message>
        <source>Tasteri</source>
        <translation type="vanished">Keys</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation type="vanished">Close</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation type="vanished">Key</translation>
    </message>
    <message>
        <source>Radnja</source>
        <translation type="vanished">Action</translation>
    </message>
    <message>
        <source>Meni</source>
        <translation type="vanished">Menu</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmap_controller</name>
    <message>
        <source>Mapa</source>
        <translation type="vanished">Map</translation>
    </message>
    <message>
        <source>Uzorkujem...</source>
        <translation type="vanished">Sampling...</translation>
    </message>
    <message>
        <source>Citam: %1 %</source>
        <translation type="vanished">Reading: %1 %</translation>
    </message>
    <message>
        <source>Procitano</source>
        <translation type="vanished">Read</translation>
    </message>
    <message>
        <source>Zaustavljeno</source>
        <translation type="vanished">Stopped</translation>
    </message>
</context>
<context>
    <name>vantrel::Tmap_strip</name>
    <message>
        <source>Mapa fajla</source>
        <translation type="vanished">File map</translation>
    </message>
</context>
<context>
    <name>vantrel::Tname_icon_provider</name>
    <message>
        <source>Tekst</source>
        <translation type="vanished">Text</translation>
    </message>
    <message>
        <source>Slika</source>
        <translation type="vanished">Image</translation>
    </message>
    <message>
        <source>Zvuk</source>
        <translation type="vanished">Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="vanished">Video</translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="vanished">Font</translation>
    </message>
    <message>
        <source>PDF dokument</source>
        <translation type="vanished">PDF document</translation>
    </message>
    <message>
        <source>Arhiva</source>
        <translation type="vanished">Archive</translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="vanished">Program</translation>
    </message>
    <message>
        <source>Slika diska</source>
        <translation type="vanished">Disk image</translation>
    </message>
</context>
<context>
    <name>vantrel::Topen_dialog</name>
    <message>
        <source>Svi fajlovi (*)</source>
        <translation type="vanished">All Files (*)</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="vanished">Look in:</translation>
    </message>
    <message>
        <source>&amp;Ime fajla:</source>
        <translation type="vanished">File &amp;name:</translation>
    </message>
    <message>
        <source>Vrsta fajlova:</source>
        <translation type="vanished">Files of type:</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation type="vanished">Cancel</translation>
    </message>
    <message>
        <source>Otvori</source>
        <translation type="vanished">Open</translation>
    </message>
    <message>
        <source>Uporedi sa</source>
        <translation type="vanished">Compare with</translation>
    </message>
    <message>
        <source>&amp;Otvori</source>
        <translation type="vanished">&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Uporedi</source>
        <translation type="vanished">&amp;Compare</translation>
    </message>
</context>
<context>
    <name>vantrel::Tselect_dialog</name>
    <message>
        <source>Do</source>
        <translation type="vanished">To</translation>
    </message>
    <message>
        <source>Duzina</source>
        <translation type="vanished">Length</translation>
    </message>
    <message>
        <source>Izaberi</source>
        <translation type="vanished">Select</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation type="vanished">Cancel</translation>
    </message>
    <message>
        <source>Od:</source>
        <translation type="vanished">From:</translation>
    </message>
    <message>
        <source>0x.. hex, +/- od kursora; duzina bez znaka</source>
        <translation type="vanished">0x.. hex, +/- from the cursor; a length without a sign</translation>
    </message>
</context>
<context>
    <name>vantrel::compare_dialog</name>
    <message>
        <source>Rezultat poredjenja</source>
        <translation type="vanished">Comparison result</translation>
    </message>
    <message>
        <source>Zatvori</source>
        <translation type="vanished">Close</translation>
    </message>
    <message>
        <source>Ovaj fajl</source>
        <translation type="vanished">This file</translation>
    </message>
    <message>
        <source>Velicina</source>
        <translation type="vanished">Size</translation>
    </message>
    <message>
        <source>Drugi fajl</source>
        <translation type="vanished">Other file</translation>
    </message>
    <message>
        <source>Rezultat</source>
        <translation type="vanished">Result</translation>
    </message>
    <message>
        <source>fajlovi su jednaki</source>
        <translation type="vanished">the files are equal</translation>
    </message>
    <message>
        <source>fajlovi se razlikuju</source>
        <translation type="vanished">the files differ</translation>
    </message>
    <message>
        <source>Prva razlika</source>
        <translation type="vanished">First difference</translation>
    </message>
    <message>
        <source>nema</source>
        <translation type="vanished">none</translation>
    </message>
    <message>
        <source>Razlicitih bajtova</source>
        <translation type="vanished">Differing bytes</translation>
    </message>
    <message>
        <source>Nizova razlika</source>
        <translation type="vanished">Runs of differences</translation>
    </message>
</context>
<context>
    <name>vantrel::counted_bytes</name>
    <message numerus="yes">
        <source>%1 bajtova</source>
        <translation type="vanished">
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vantrel::error_box</name>
    <message>
        <source>Da</source>
        <translation type="vanished">Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation type="vanished">No</translation>
    </message>
    <message>
        <source>Fajl &quot;%1&quot;</source>
        <translation type="vanished">File &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Fajl &quot;%1&quot; u folderu %2</source>
        <translation type="vanished">File &quot;%1&quot; in the folder %2</translation>
    </message>
</context>
<context>
    <name>vantrel::first_run_hint</name>
    <message>
        <source>Otvori fajl (%1) ili ga prevuci ovde</source>
        <translation type="vanished">Open a file (%1) or drop it here</translation>
    </message>
</context>
<context>
    <name>vantrel::go_to_dialog</name>
    <message>
        <source>Idi na</source>
        <translation type="vanished">Go to</translation>
    </message>
    <message>
        <source>Pozicija (0x.. hex, +/- od kursora):</source>
        <translation type="vanished">Position (0x.. hex, +/- from the cursor):</translation>
    </message>
    <message>
        <source>Idi</source>
        <translation type="vanished">Go</translation>
    </message>
    <message>
        <source>Odustani</source>
        <translation type="vanished">Cancel</translation>
    </message>
</context>
<context>
    <name>vantrel::grid_accessible</name>
    <message>
        <source>kontrolni znak</source>
        <translation type="vanished">control character</translation>
    </message>
    <message>
        <source>nedefinisan znak</source>
        <translation type="vanished">undefined character</translation>
    </message>
    <message>
        <source>razmak</source>
        <translation type="vanished">space</translation>
    </message>
    <message>
        <source>tvrdi razmak</source>
        <translation type="vanished">no-break space</translation>
    </message>
    <message>
        <source>meka crtica</source>
        <translation type="vanished">soft hyphen</translation>
    </message>
    <message>
        <source>prazno</source>
        <translation type="vanished">empty</translation>
    </message>
    <message>
        <source>kolona %1</source>
        <translation type="vanished">column %1</translation>
    </message>
    <message>
        <source>red %1</source>
        <translation type="vanished">row %1</translation>
    </message>
    <message>
        <source>%1, red %2, kolona %3</source>
        <translation type="vanished">%1, row %2, column %3</translation>
    </message>
</context>
<context>
    <name>vantrel::key_table</name>
    <message>
        <source>otvara fajl</source>
        <translation type="vanished">opens a file</translation>
    </message>
    <message>
        <source>ponovo cita otvoreni fajl, kad se promenio na disku</source>
        <translation type="vanished">reads the open file again, when it changed on disk</translation>
    </message>
    <message>
        <source>trazi bajtove (hex) ili tekst</source>
        <translation type="vanished">finds bytes (hex) or text</translation>
    </message>
    <message>
        <source>poslednja pretraga ponovo, posle bajta pod kursorom</source>
        <translation type="vanished">the last search again, after the cursor&apos;s byte</translation>
    </message>
    <message>
        <source>poslednja pretraga ponovo, pre bajta pod kursorom</source>
        <translation type="vanished">the last search again, before the cursor&apos;s byte</translation>
    </message>
    <message>
        <source>ide na bajt: broj od 0, 0x.. hex, ili +/- od kursora</source>
        <translation type="vanished">goes to a byte: a number from 0, 0x.. hex, or +/- from the cursor</translation>
    </message>
    <message>
        <source>izabere ceo fajl</source>
        <translation type="vanished">selects the whole file</translation>
    </message>
    <message>
        <source>izabere bajtove od jednog mesta do drugog, ili toliko bajtova</source>
        <translation type="vanished">selects the bytes from one place to another, or so many bytes</translation>
    </message>
    <message>
        <source>kopira izabrane bajtove (ili bajt pod kursorom) kao hex</source>
        <translation type="vanished">copies the selected bytes (or the cursor&apos;s byte) as hex</translation>
    </message>
    <message>
        <source>kopira mesto kursora u fajlu, dekadno i hex</source>
        <translation type="vanished">copies the cursor&apos;s place in the file, in decimal and hex</translation>
    </message>
    <message>
        <source>kontrolne sume izabranog (ili celog fajla)</source>
        <translation type="vanished">checksums of the selection (or of the whole file)</translation>
    </message>
    <message>
        <source>uporedjuje otvoreni fajl sa drugim</source>
        <translation type="vanished">compares the open file with another</translation>
    </message>
    <message>
        <source>sledeci bajt koji se razlikuje od drugog fajla</source>
        <translation type="vanished">the next byte that differs from the other file</translation>
    </message>
    <message>
        <source>prethodni bajt koji se razlikuje od drugog fajla</source>
        <translation type="vanished">the previous byte that differs from the other file</translation>
    </message>
    <message>
        <source>zatvara program</source>
        <translation type="vanished">closes the program</translation>
    </message>
    <message>
        <source>bajtovi tabele kao hex, pa opet kao znakovi</source>
        <translation type="vanished">the table&apos;s bytes as hex, and back as characters</translation>
    </message>
    <message>
        <source>otvara i zatvara inspektor vrednosti</source>
        <translation type="vanished">opens and closes the value inspector</translation>
    </message>
    <message>
        <source>otvara i zatvara mapu fajla</source>
        <translation type="vanished">opens and closes the file map</translation>
    </message>
    <message>
        <source>otvara i zatvara histogram vrednosti bajtova</source>
        <translation type="vanished">opens and closes the histogram of byte values</translation>
    </message>
    <message>
        <source>ovaj spisak tastera</source>
        <translation type="vanished">this list of keys</translation>
    </message>
    <message>
        <source>otvara meni; zatim strelice i Enter</source>
        <translation type="vanished">opens the menu; then the arrow keys and Enter</translation>
    </message>
    <message>
        <source>Alt+E</source>
        <translation type="vanished">Alt+E</translation>
    </message>
    <message>
        <source>otvara meni Editor</source>
        <translation type="vanished">opens the Editor menu</translation>
    </message>
    <message>
        <source>Alt+P</source>
        <translation type="vanished">Alt+V</translation>
    </message>
    <message>
        <source>otvara meni Prikaz</source>
        <translation type="vanished">opens the View menu</translation>
    </message>
    <message>
        <source>Alt+M</source>
        <translation type="vanished">Alt+H</translation>
    </message>
    <message>
        <source>otvara meni Pomoc</source>
        <translation type="vanished">opens the Help menu</translation>
    </message>
    <message>
        <source>Alt+J</source>
        <translation type="vanished">Alt+J</translation>
    </message>
    <message>
        <source>otvara meni Jezik / Language</source>
        <translation type="vanished">opens the Jezik / Language menu</translation>
    </message>
    <message>
        <source>Strelice</source>
        <translation type="vanished">Arrows</translation>
    </message>
    <message>
        <source>Tabela: bajt levo, desno, gore, dole; sa ivice u susedni red ili slog</source>
        <translation type="vanished">Table: a byte left, right, up, down; from the edge into the next row or page</translation>
    </message>
    <message>
        <source>Home / End</source>
        <translation type="vanished">Home / End</translation>
    </message>
    <message>
        <source>Tabela: kraj prethodnog reda / pocetak sledeceg</source>
        <translation type="vanished">Table: the end of the previous row / the start of the next</translation>
    </message>
    <message>
        <source>Ctrl+Levo / Ctrl+Desno</source>
        <translation type="vanished">Ctrl+Left / Ctrl+Right</translation>
    </message>
    <message>
        <source>Tabela: isto sto Home / End</source>
        <translation type="vanished">Table: the same as Home / End</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation type="vanished">Tab / Shift+Tab</translation>
    </message>
    <message>
        <source>Tabela: bajt napred / nazad</source>
        <translation type="vanished">Table: a byte forward / back</translation>
    </message>
    <message>
        <source>PgDown, Ctrl+PgDown</source>
        <translation type="vanished">PgDown, Ctrl+PgDown</translation>
    </message>
    <message>
        <source>Tabela: sledeci slog, ista kolona</source>
        <translation type="vanished">Table: the next page, the same column</translation>
    </message>
    <message>
        <source>PgUp, Ctrl+PgUp</source>
        <translation type="vanished">PgUp, Ctrl+PgUp</translation>
    </message>
    <message>
        <source>Tabela: prethodni slog, ista kolona</source>
        <translation type="vanished">Table: the previous page, the same column</translation>
    </message>
    <message>
        <source>Ctrl+Home / Ctrl+End</source>
        <translation type="vanished">Ctrl+Home / Ctrl+End</translation>
    </message>
    <message>
        <source>Tabela: kroz gornji levi / donji desni ugao u prethodni / sledeci slog</source>
        <translation type="vanished">Table: through the top left / bottom right corner into the previous / next page</translation>
    </message>
    <message>
        <source>Klik</source>
        <translation type="vanished">Click</translation>
    </message>
    <message>
        <source>Tabela: kursor na bajt pod misem</source>
        <translation type="vanished">Table: the cursor to the byte under the mouse</translation>
    </message>
    <message>
        <source>Prevlacenje misem</source>
        <translation type="vanished">Mouse drag</translation>
    </message>
    <message>
        <source>Tabela: kursor prati mis i bira bajtove sloga; van tabele ide dalje ka njemu</source>
        <translation type="vanished">Table: the cursor follows the mouse and selects the page&apos;s bytes; outside the table it goes on towards it</translation>
    </message>
    <message>
        <source>Tocak misa</source>
        <translation type="vanished">Mouse wheel</translation>
    </message>
    <message>
        <source>Tabela: red dole / gore, kao strelice</source>
        <translation type="vanished">Table: a row down / up, as the arrow keys</translation>
    </message>
    <message>
        <source>Shift+tasteri tabele</source>
        <translation type="vanished">Shift+the table&apos;s keys</translation>
    </message>
    <message>
        <source>Tabela: kursor ide kao bez Shift, a izbor se siri do njega</source>
        <translation type="vanished">Table: the cursor moves as without Shift, and the selection grows to it</translation>
    </message>
    <message>
        <source>Shift+klik</source>
        <translation type="vanished">Shift+click</translation>
    </message>
    <message>
        <source>Tabela: siri izbor do bajta pod misem</source>
        <translation type="vanished">Table: grows the selection to the byte under the mouse</translation>
    </message>
    <message>
        <source>Klik na Sledeci / Prethodni</source>
        <translation type="vanished">Click on Next / Previous</translation>
    </message>
    <message>
        <source>Slog: sledeci / prethodni slog</source>
        <translation type="vanished">Page: the next / previous page</translation>
    </message>
    <message>
        <source>Cifre</source>
        <translation type="vanished">Digits</translation>
    </message>
    <message>
        <source>Lista slogova: sledeci slog ciji broj pocinje otkucanim ciframa</source>
        <translation type="vanished">Page list: the next page whose number starts with the digits typed</translation>
    </message>
    <message>
        <source>Strelice, PgUp, PgDown, Home, End, tocak</source>
        <translation type="vanished">Arrows, PgUp, PgDown, Home, End, wheel</translation>
    </message>
    <message>
        <source>Lista slogova: bira slog</source>
        <translation type="vanished">Page list: chooses a page</translation>
    </message>
    <message>
        <source>Alt+Dole, F4</source>
        <translation type="vanished">Alt+Down, F4</translation>
    </message>
    <message>
        <source>Lista slogova: otvara spisak slogova</source>
        <translation type="vanished">Page list: opens the list of pages</translation>
    </message>
    <message>
        <source>Mis</source>
        <translation type="vanished">Mouse</translation>
    </message>
    <message>
        <source>Klizac: mesto u fajlu</source>
        <translation type="vanished">Slider: a place in the file</translation>
    </message>
    <message>
        <source>Strelice, Home, End</source>
        <translation type="vanished">Arrows, Home, End</translation>
    </message>
    <message>
        <source>Klizac: pocetak / kraj fajla</source>
        <translation type="vanished">Slider: the start / end of the file</translation>
    </message>
    <message>
        <source>PgUp / PgDown</source>
        <translation type="vanished">PgUp / PgDown</translation>
    </message>
    <message>
        <source>Klizac: dva posto fajla napred / nazad</source>
        <translation type="vanished">Slider: two percent of the file forward / back</translation>
    </message>
    <message>
        <source>Klik, prevlacenje na mapi</source>
        <translation type="vanished">Click, drag on the map</translation>
    </message>
    <message>
        <source>Mapa: slog na tom mestu fajla, kursor u istoj celiji</source>
        <translation type="vanished">Map: the page at that place of the file, the cursor in the same cell</translation>
    </message>
    <message>
        <source>Tocak misa na mapi</source>
        <translation type="vanished">Mouse wheel on the map</translation>
    </message>
    <message>
        <source>Mapa: sledeci / prethodni slog</source>
        <translation type="vanished">Map: the next / previous page</translation>
    </message>
    <message>
        <source>Strelice, PgUp, PgDown, Home, End na mapi</source>
        <translation type="vanished">Arrows, PgUp, PgDown, Home, End on the map</translation>
    </message>
    <message>
        <source>Mapa: susedni odeljak, 1/16 mape, prvi / poslednji odeljak</source>
        <translation type="vanished">Map: the next bin, 1/16 of the map, the first / last bin</translation>
    </message>
    <message>
        <source>Ctrl+C u histogramu</source>
        <translation type="vanished">Ctrl+C in the histogram</translation>
    </message>
    <message>
        <source>Histogram: kopira brojeve</source>
        <translation type="vanished">Histogram: copies the counts</translation>
    </message>
    <message>
        <source>Prevuci fajl na prozor</source>
        <translation type="vanished">Drop a file on the window</translation>
    </message>
    <message>
        <source>otvara ga</source>
        <translation type="vanished">opens it</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation type="vanished">Escape</translation>
    </message>
    <message>
        <source>ponistava izbor; prekida posao koji traje; zatvara panel koji ima fokus i ovaj spisak</source>
        <translation type="vanished">clears the selection; stops a job that runs; closes the pane that has the focus, and this list</translation>
    </message>
</context>
<context>
    <name>vantrel::map_texts</name>
    <message>
        <source>rupa</source>
        <translation type="vanished">hole</translation>
    </message>
    <message>
        <source>nule</source>
        <translation type="vanished">zeros</translation>
    </message>
    <message>
        <source>tekst</source>
        <translation type="vanished">text</translation>
    </message>
    <message>
        <source>niska entropija</source>
        <translation type="vanished">low entropy</translation>
    </message>
    <message>
        <source>sazeto ili sifrovano</source>
        <translation type="vanished">compressed or encrypted</translation>
    </message>
    <message>
        <source>slog na ekranu</source>
        <translation type="vanished">page on show</translation>
    </message>
    <message>
        <source>izbor</source>
        <translation type="vanished">selection</translation>
    </message>
    <message>
        <source>razlike</source>
        <translation type="vanished">differences</translation>
    </message>
    <message>
        <source>nadjeno</source>
        <translation type="vanished">found</translation>
    </message>
    <message>
        <source>jos nije procitan</source>
        <translation type="vanished">not read yet</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4: %5</source>
        <translation type="vanished">bin %1 of %2, %3 to %4: %5</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4, %5 bita po bajtu (uzorak): %6</source>
        <translation type="vanished">bin %1 of %2, %3 to %4, %5 bits per byte (sample): %6</translation>
    </message>
    <message>
        <source>odeljak %1 od %2, %3 do %4, %5 bita po bajtu: %6</source>
        <translation type="vanished">bin %1 of %2, %3 to %4, %5 bits per byte: %6</translation>
    </message>
    <message>
        <source>%1, %2 % rupa</source>
        <translation type="vanished">%1, %2 % hole</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation type="vanished">%1; %2</translation>
    </message>
</context>
<context>
    <name>vantrel::other_end</name>
    <message>
        <source>Nije nadjeno do kraja fajla. Traziti od pocetka?</source>
        <translation type="vanished">Not found up to the end of the file. Search from the start?</translation>
    </message>
    <message>
        <source>Nije nadjeno do pocetka fajla. Traziti od kraja?</source>
        <translation type="vanished">Not found up to the start of the file. Search from the end?</translation>
    </message>
    <message>
        <source>Nije nadjeno do kraja izabranog. Traziti od pocetka izabranog?</source>
        <translation type="vanished">Not found up to the end of the selection. Search from the start of the selection?</translation>
    </message>
    <message>
        <source>Nije nadjeno do pocetka izabranog. Traziti od kraja izabranog?</source>
        <translation type="vanished">Not found up to the start of the selection. Search from the end of the selection?</translation>
    </message>
    <message>
        <source>Nema vise razlika do kraja fajla. Traziti od pocetka?</source>
        <translation type="vanished">No more differences up to the end of the file. Search from the start?</translation>
    </message>
    <message>
        <source>Nema vise razlika do pocetka fajla. Traziti od kraja?</source>
        <translation type="vanished">No more differences up to the start of the file. Search from the end?</translation>
    </message>
</context>
<context>
    <name>vantrel::page_accessible</name>
    <message>
        <source>Slog</source>
        <translation type="vanished">Page</translation>
    </message>
    <message>
        <source>Slog %1</source>
        <translation type="vanished">Page %1</translation>
    </message>
</context>
<context>
    <name>vantrel::shown_file</name>
    <message>
        <source>Promenjen, F5</source>
        <translation type="vanished">Changed, F5</translation>
    </message>
    <message>
        <source>Fajl je na disku promenjen (velicina ili vreme izmene) posle citanja. Prikazano je ono sto je procitano; F5 ga cita ponovo.
%1</source>
        <translation type="vanished">The file changed on disk (its size or its time of change) after it was read. What was read is on show; F5 reads it again.
%1</translation>
    </message>
    <message>
        <source>Zamenjen</source>
        <translation type="vanished">Replaced</translation>
    </message>
    <message>
        <source>Pod imenom fajla je sada drugi fajl. Prikazan je onaj koji je otvoren; novi se otvara sa Otvori.
%1</source>
        <translation type="vanished">Another file now stands under the file&apos;s name. The one that was opened is on show; Open opens the new one.
%1</translation>
    </message>
    <message>
        <source>Obrisan</source>
        <translation type="vanished">Deleted</translation>
    </message>
    <message>
        <source>Fajl je obrisan sa diska. Prikazan je i dalje, dok je otvoren.
%1</source>
        <translation type="vanished">The file was deleted from the disk. It is still on show while it is open.
%1</translation>
    </message>
</context>
</TS>

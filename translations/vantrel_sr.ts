<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr_RS">
<context>
    <name>vantrel::counted_bytes</name>
    <message numerus="yes">
        <source>%1 bajtova</source>
        <translation>
            <numerusform>%1 bajt</numerusform>
            <numerusform>%1 bajta</numerusform>
            <numerusform>%1 bajtova</numerusform>
        </translation>
    </message>
</context>
</TS>

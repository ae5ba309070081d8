<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AnalysisPage</name>
    <message>
        <source>Mark peaks</source>
        <translation>Mark peaks</translation>
    </message>
    <message>
        <source>Liquidus line</source>
        <translation>Liquidus line</translation>
    </message>
    <message>
        <source>Show profile</source>
        <translation>Show profile</translation>
    </message>
    <message>
        <source>Reference…</source>
        <translation>Reference…</translation>
    </message>
    <message>
        <source>Clear reference</source>
        <translation>Clear reference</translation>
    </message>
    <message>
        <source>New from…</source>
        <translation>New from…</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>Limits…</translation>
    </message>
    <message>
        <source>Peak window</source>
        <translation>Peak window</translation>
    </message>
    <message>
        <source>Liquidus (℃)</source>
        <translation>Liquidus (℃)</translation>
    </message>
    <message>
        <source>Soak low (℃)</source>
        <translation>Soak low (℃)</translation>
    </message>
    <message>
        <source>Soak high (℃)</source>
        <translation>Soak high (℃)</translation>
    </message>
    <message>
        <source>Slope window (s)</source>
        <translation>Slope window (s)</translation>
    </message>
    <message>
        <source>(no norm)</source>
        <translation>(no norm)</translation>
    </message>
    <message>
        <source>Set by the norm: %1</source>
        <translation>Set by the norm: %1</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Ref %1</source>
        <translation>Ref %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, reference: %1</source>
        <translation>, reference: %1</translation>
    </message>
    <message>
        <source>Reference: %1</source>
        <translation>Reference: %1</translation>
    </message>
    <message>
        <source>No reference</source>
        <translation>No reference</translation>
    </message>
    <message>
        <source> · %1 has a gap</source>
        <translation> · %1 has a gap</translation>
    </message>
</context>
<context>
    <name>AnalysisReport</name>
    <message>
        <source>Peak (℃)</source>
        <translation>Peak (℃)</translation>
    </message>
    <message>
        <source>Time of peak (s)</source>
        <translation>Time of peak (s)</translation>
    </message>
    <message>
        <source>Time to peak (s)</source>
        <translation>Time to peak (s)</translation>
    </message>
    <message>
        <source>Time above liquidus (s)</source>
        <translation>Time above liquidus (s)</translation>
    </message>
    <message>
        <source>Soak time (s)</source>
        <translation>Soak time (s)</translation>
    </message>
    <message>
        <source>Max rise (℃/s)</source>
        <translation>Max rise (℃/s)</translation>
    </message>
    <message>
        <source>Max fall (℃/s)</source>
        <translation>Max fall (℃/s)</translation>
    </message>
    <message>
        <source>Peak difference (Line1 - Line2) (℃)</source>
        <translation>Peak difference (Line1 - Line2) (℃)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Thermograph is already running with these settings (PID %1)</source>
        <translation>Thermograph is already running with these settings (process %1).</translation>
    </message>
    <message>
        <source>Thermograph cannot make sure it runs only once with these settings: %1</source>
        <translation>Thermograph cannot make sure that it runs only once with these settings: %1</translation>
    </message>
</context>
<context>
    <name>ChartAnalysisMarks</name>
    <message>
        <source>Liquidus %1℃</source>
        <translation>Liquidus %1℃</translation>
    </message>
</context>
<context>
    <name>ChartCursor</name>
    <message>
        <source>Value X-Y</source>
        <translation>Value X-Y</translation>
    </message>
    <message>
        <source>Value X</source>
        <translation>Value X</translation>
    </message>
    <message>
        <source>Value Y</source>
        <translation>Value Y</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Peak-Peak</source>
        <translation>Peak-Peak</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>ChartView</name>
    <message>
        <source>Thermograpt   </source>
        <translation>Thermograph</translation>
    </message>
    <message>
        <source>时间(hh:mm:ss)</source>
        <translation>Time (h:mm:ss)</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>Temperature (℃)</translation>
    </message>
</context>
<context>
    <name>HeaderStrip</name>
    <message>
        <source>BGA REWORK   </source>
        <translation>BGA REWORK</translation>
    </message>
    <message>
        <source>Tel 000-0000000  Fax 000-0000000</source>
        <translation>Tel 000-0000000  Fax 000-0000000</translation>
    </message>
    <message>
        <source>VER ：V1.1</source>
        <translation>Ver. 1.1</translation>
    </message>
</context>
<context>
    <name>NormLimitsDialog</name>
    <message>
        <source>%1, %2: &apos;%3&apos; is not a number</source>
        <translation>%1, %2: &apos;%3&apos; is not a number</translation>
    </message>
    <message>
        <source>Limits of %1</source>
        <translation>Limits of %1</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Peak difference (℃)</source>
        <translation>Peak difference (℃)</translation>
    </message>
    <message>
        <source>Save limits</source>
        <translation>Save limits</translation>
    </message>
</context>
<context>
    <name>NormReportTable</name>
    <message>
        <source>Norm %1: %2</source>
        <translation>Norm %1: %2</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Peak difference (℃)</source>
        <translation>Peak difference (℃)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>X-Ysetup</source>
        <translation>Chart axes</translation>
    </message>
    <message>
        <source>X-maximal(分)：</source>
        <translation>Time from (min):</translation>
    </message>
    <message>
        <source>X-maximal(min )：</source>
        <translation>Time span (min):</translation>
    </message>
    <message>
        <source>Y轴最小值(摄氏度)：</source>
        <translation>Lowest temperature (℃):</translation>
    </message>
    <message>
        <source>Y-maximal(celsiu)：</source>
        <translation>Highest temperature (℃):</translation>
    </message>
    <message>
        <source>Port…</source>
        <translation>Port…</translation>
    </message>
    <message>
        <source>Language：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Disp-Set</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Widh：</source>
        <translation>Line width:</translation>
    </message>
    <message>
        <source>显示温度点</source>
        <translation>Show points</translation>
    </message>
    <message>
        <source>DispLine1</source>
        <translation>Show Line1</translation>
    </message>
    <message>
        <source>DispLino2</source>
        <translation>Show Line2</translation>
    </message>
    <message>
        <source>Analysis  </source>
        <translation>Data cursor</translation>
    </message>
</context>
<context>
    <name>PlantStatus</name>
    <message>
        <source>Plant catalogue off: %1</source>
        <translation>Plant catalogue off: %1</translation>
    </message>
    <message>
        <source>server unreachable</source>
        <translation>server unreachable</translation>
    </message>
    <message>
        <source>login refused</source>
        <translation>login refused</translation>
    </message>
    <message>
        <source>server refused</source>
        <translation>server refused</translation>
    </message>
    <message>
        <source>newer schema</source>
        <translation>newer schema</translation>
    </message>
    <message>
        <source>outbox</source>
        <translation>outbox</translation>
    </message>
    <message>
        <source>Plant catalogue: 1 run waiting</source>
        <translation>Plant catalogue: 1 run waiting</translation>
    </message>
    <message>
        <source>Plant catalogue: %1 runs waiting</source>
        <translation>Plant catalogue: %1 runs waiting</translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>meter</source>
        <translation>meter</translation>
    </message>
    <message>
        <source>silent</source>
        <translation>silent</translation>
    </message>
    <message>
        <source>other</source>
        <translation>other</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Meter port</source>
        <translation>Meter port</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Find meter</source>
        <translation>Find meter</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Looking for the meter on %1 ports…</source>
        <translation>Looking for the meter on %1 ports…</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The meter answered on %1.</source>
        <translation>The meter answered on %1.</translation>
    </message>
    <message>
        <source>No meter answered.</source>
        <translation>No meter answered.</translation>
    </message>
    <message>
        <source>%1 ports answered like the meter: choose one.</source>
        <translation>%1 ports answered like the meter: choose one.</translation>
    </message>
</context>
<context>
    <name>PortOffer</name>
    <message>
        <source>No meter answered on %1.</source>
        <translation>No meter answered on %1.</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2.</source>
        <translation>%1 could not be opened: %2.</translation>
    </message>
    <message>
        <source>Choose the meter&apos;s port now? The port dialog lists the serial ports and finds the one the meter answers on.</source>
        <translation>Choose the meter&apos;s port now? The port dialog lists the serial ports and finds the one the meter answers on.</translation>
    </message>
</context>
<context>
    <name>ProfilePage</name>
    <message>
        <source>OPER</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Rapi：0.01-99.99(℃/min)</source>
        <translation>Rate: 0.01-99.99 (℃/min)</translation>
    </message>
    <message>
        <source>End=-0.01</source>
        <translation>End = -0.01</translation>
    </message>
    <message>
        <source>Step=0.00</source>
        <translation>Step = 0.00</translation>
    </message>
    <message>
        <source>Temp：Max-SPL Min-SPH(℃)</source>
        <translation>Level: SPL to SPH (℃)</translation>
    </message>
    <message>
        <source>Time：0-9999(min)</source>
        <translation>Time: 0-9999 (min)</translation>
    </message>
    <message>
        <source>Meter To PC   (&amp;U)</source>
        <translation>Read meter (&amp;U)</translation>
    </message>
    <message>
        <source>Data To Meter (&amp;L)</source>
        <translation>Write to meter (&amp;L)</translation>
    </message>
    <message>
        <source>Add--row(&amp;A)</source>
        <translation>Add row (&amp;A)</translation>
    </message>
    <message>
        <source>Delete row(&amp;D)</source>
        <translation>Delete row (&amp;D)</translation>
    </message>
</context>
<context>
    <name>ProfileTransfer</name>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s largest rate</source>
        <translation>%1: %2 will be sent as %3, the meter&apos;s largest rate</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the end mark</source>
        <translation>%1: %2 will be sent as %3, the end mark</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s hundredths</source>
        <translation>%1: %2 will be sent as %3, rounded to the meter&apos;s hundredths</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s four digits</source>
        <translation>%1: %2 will be sent as %3, cut to the meter&apos;s four digits</translation>
    </message>
    <message>
        <source>%1 (blank) will be sent as %2, the end mark: the profile ends before segment %3</source>
        <translation>%1 (blank) will be sent as %2, the end mark: the profile ends before segment %3</translation>
    </message>
    <message>
        <source>%1 (blank) will be sent as %2</source>
        <translation>%1 (blank) will be sent as %2</translation>
    </message>
</context>
<context>
    <name>RunInfoDialog</name>
    <message>
        <source>Run information: %1</source>
        <translation>Run information: %1</translation>
    </message>
</context>
<context>
    <name>RunInfoFields</name>
    <message>
        <source>Next run</source>
        <translation>Next run</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Board / S/N</source>
        <translation>Board / S/N</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>%1   |   Run %2   |   File %3   |   Profile %4</source>
        <translation>%1   |   Run %2   |   File %3   |   Profile %4</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File %3</source>
        <translation>%1   |   Run %2   |   File %3</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File (not saved)   |   Profile %3</source>
        <translation>%1   |   Run %2   |   File (not saved)   |   Profile %3</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File (not saved)</source>
        <translation>%1   |   Run %2   |   File (not saved)</translation>
    </message>
    <message>
        <source>Profile %1</source>
        <translation>Profile %1</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>Rate (℃/min)</source>
        <translation>Rate (℃/min)</translation>
    </message>
    <message>
        <source>Level (℃)</source>
        <translation>Level (℃)</translation>
    </message>
    <message>
        <source>Time (min)</source>
        <translation>Time (min)</translation>
    </message>
    <message>
        <source>Analysis: Liquidus %1 ℃, soak %2 to %3 ℃, slope window %4 s</source>
        <translation>Analysis: Liquidus %1 ℃, soak %2 to %3 ℃, slope window %4 s</translation>
    </message>
    <message>
        <source>Peak difference (Line1 - Line2) (℃): %1</source>
        <translation>Peak difference (Line1 - Line2) (℃): %1</translation>
    </message>
</context>
<context>
    <name>RunReportPdf</name>
    <message>
        <source>Temperature (℃)</source>
        <translation>Temperature (℃)</translation>
    </message>
</context>
<context>
    <name>RunStatus</name>
    <message>
        <source>Recording %1</source>
        <translation>Recording %1</translation>
    </message>
    <message>
        <source>Meter finished — recording the last %1 s</source>
        <translation>Meter finished — recording the last %1 s</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>Not connected: %1: %2</source>
        <translation>Not connected: %1: %2</translation>
    </message>
    <message>
        <source>Connected: %1</source>
        <translation>Connected: %1</translation>
    </message>
    <message>
        <source>Port open: %1, the meter does not answer</source>
        <translation>Port open: %1, the meter does not answer</translation>
    </message>
    <message>
        <source>Port open: %1, no answer from the meter yet</source>
        <translation>Port open: %1, no answer from the meter yet</translation>
    </message>
    <message>
        <source>unsaved recording</source>
        <translation>unsaved recording</translation>
    </message>
    <message>
        <source>Archive behind by %1 s: %2</source>
        <translation>Archive behind by %1 s: %2</translation>
    </message>
    <message>
        <source>Archive stopped: %1</source>
        <translation>Archive stopped: %1</translation>
    </message>
    <message>
        <source>Archive caught up: %1</source>
        <translation>Archive caught up: %1</translation>
    </message>
    <message>
        <source>Archive: %1</source>
        <translation>Archive: %1</translation>
    </message>
    <message>
        <source>Recovered the interrupted run %1</source>
        <translation>Recovered the interrupted run %1</translation>
    </message>
    <message>
        <source>Recovered the interrupted runs %1</source>
        <translation>Recovered the interrupted runs %1</translation>
    </message>
    <message>
        <source>The meter&apos;s port %1 was lost (%2). The recording goes on with a gap; Thermograph reconnects as soon as the port is back.</source>
        <translation>The meter&apos;s port %1 was lost (%2). The recording goes on with a gap; Thermograph reconnects as soon as the port is back.</translation>
    </message>
    <message>
        <source>The meter&apos;s port %1 was lost (%2). Thermograph reconnects as soon as the port is back.</source>
        <translation>The meter&apos;s port %1 was lost (%2). Thermograph reconnects as soon as the port is back.</translation>
    </message>
</context>
<context>
    <name>RunTrendWindow</name>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Line 1</source>
        <translation>Line 1</translation>
    </message>
    <message>
        <source>Line 2</source>
        <translation>Line 2</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Export the trend</source>
        <translation>Export the trend</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG picture (*.svg)</source>
        <translation>PNG picture (*.png);;SVG picture (*.svg)</translation>
    </message>
</context>
<context>
    <name>RunsPage</name>
    <message>
        <source>any</source>
        <translation>any</translation>
    </message>
    <message>
        <source>Search board, operator, job, note</source>
        <translation>Search board, operator, job, note</translation>
    </message>
    <message>
        <source>Runs from this day on</source>
        <translation>Runs from this day on</translation>
    </message>
    <message>
        <source>Runs up to this day</source>
        <translation>Runs up to this day</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>any verdict</source>
        <translation>any verdict</translation>
    </message>
    <message>
        <source>pass</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>fail</translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>Use as reference</source>
        <translation>Use as reference</translation>
    </message>
    <message>
        <source>Report…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Edit info…</source>
        <translation>Edit info…</translation>
    </message>
    <message>
        <source>Trend…</source>
        <translation>Trend…</translation>
    </message>
    <message>
        <source>Add folder…</source>
        <translation>Add folder…</translation>
    </message>
    <message>
        <source>Plant</source>
        <translation>Plant</translation>
    </message>
    <message>
        <source>List the runs of every station in the plant catalogue</source>
        <translation>List the runs of every station in the plant catalogue</translation>
    </message>
    <message>
        <source>Only this station&apos;s runs</source>
        <translation>Only this station&apos;s runs</translation>
    </message>
</context>
<context>
    <name>RunsTableModel</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Peak 1</source>
        <translation>Peak 1</translation>
    </message>
    <message>
        <source>Peak 2</source>
        <translation>Peak 2</translation>
    </message>
    <message>
        <source>TAL 1</source>
        <translation>TAL 1</translation>
    </message>
    <message>
        <source>TAL 2</source>
        <translation>TAL 2</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Window index</source>
        <translation>Window index</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
</context>
<context>
    <name>RunsView</name>
    <message>
        <source>Add folder to the catalogue</source>
        <translation>Add a folder to the catalogue</translation>
    </message>
    <message>
        <source>every station</source>
        <translation>every station</translation>
    </message>
</context>
<context>
    <name>SaveFormat</name>
    <message>
        <source>曲线文件 (*.Ps)</source>
        <translation>Curve files (*.Ps)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>SVG image (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
</context>
<context>
    <name>SidePanel</name>
    <message>
        <source>Line</source>
        <translation>Temperatures</translation>
    </message>
    <message>
        <source>  Open  (&amp;O)</source>
        <translation>Open (&amp;O)</translation>
    </message>
    <message>
        <source>  Save  (&amp;S)</source>
        <translation>Save (&amp;S)</translation>
    </message>
    <message>
        <source>Print   (&amp;P)</source>
        <translation>Print (&amp;P)</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Print report</translation>
    </message>
    <message>
        <source>操作说明(&amp;H)</source>
        <translation>Help (&amp;H)</translation>
    </message>
    <message>
        <source>Curr-Temp (℃)</source>
        <translation>Now (℃)</translation>
    </message>
    <message>
        <source>Line1 </source>
        <translation>Line1</translation>
    </message>
    <message>
        <source>Line2 </source>
        <translation>Line2</translation>
    </message>
    <message>
        <source>Run /Stop(&amp;R)</source>
        <translation>Run / Stop (&amp;R)</translation>
    </message>
    <message>
        <source>  Exit  </source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Options-</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>M-setup </source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>温度曲线记录系统</source>
        <translation>Temperature Profile Recorder</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Your want to delete data </source>
        <translation>Delete this row?</translation>
    </message>
    <message>
        <source>Your want writer data to meter </source>
        <translation>Write this profile to the meter?</translation>
    </message>
    <message>
        <source>Sent otherwise than the table shows:</source>
        <translation>The meter will get these cells otherwise than the table shows them:</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Meter not start ，Communictat or device be wrong </source>
        <translation>The meter did not start: check the cable and the port.</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Close without saving</translation>
    </message>
    <message>
        <source>程序不能打开Com1通讯端口，可能该串口正被其它程序使用！</source>
        <translation>The program cannot open the port COM1: another program may be using it.</translation>
    </message>
    <message>
        <source>Com1通讯端口打开失败!</source>
        <translation>The port COM1 could not be opened.</translation>
    </message>
    <message>
        <source>New norm</source>
        <translation>New norm</translation>
    </message>
    <message>
        <source>Copy of the preset:</source>
        <translation>Copy of the preset:</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Save the run&apos;s report</source>
        <translation>Save the run&apos;s report</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TransferReport</name>
    <message>
        <source>The profile of row %1 sent to the meter: %2 segment</source>
        <translation>The profile of row %1 was sent to the meter: %2 segment</translation>
    </message>
    <message>
        <source>The profile of row %1 sent to the meter: %2 segments</source>
        <translation>The profile of row %1 was sent to the meter: %2 segments</translation>
    </message>
    <message>
        <source>Profile &apos;%1&apos; sent to the meter: %2 segment</source>
        <translation>Profile &apos;%1&apos; was sent to the meter: %2 segment</translation>
    </message>
    <message>
        <source>Profile &apos;%1&apos; sent to the meter: %2 segments</source>
        <translation>Profile &apos;%1&apos; was sent to the meter: %2 segments</translation>
    </message>
    <message>
        <source>Read the meter&apos;s profile into row %1</source>
        <translation>The meter&apos;s profile was read into row %1</translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Run (in time order)</source>
        <translation>Run (in time order)</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Mean ± 3σ</source>
        <translation>Mean ± 3σ</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Limits</translation>
    </message>
</context>
<context>
    <name>Verdict</name>
    <message>
        <source>PASS</source>
        <translation>PASS</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>FAIL</translation>
    </message>
    <message>
        <source>INCOMPLETE</source>
        <translation>INCOMPLETE</translation>
    </message>
    <message>
        <source>window index %1 %</source>
        <translation>window index %1 %</translation>
    </message>
    <message>
        <source>no window index</source>
        <translation>no window index</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
</TS>

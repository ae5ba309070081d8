<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AnalysisPage</name>
    <message>
        <source>Mark peaks</source>
        <translation>标记峰值</translation>
    </message>
    <message>
        <source>Liquidus line</source>
        <translation>液相线</translation>
    </message>
    <message>
        <source>Show profile</source>
        <translation>设定曲线</translation>
    </message>
    <message>
        <source>Reference…</source>
        <translation>参考曲线…</translation>
    </message>
    <message>
        <source>Clear reference</source>
        <translation>清除参考</translation>
    </message>
    <message>
        <source>New from…</source>
        <translation>新建…</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>限值…</translation>
    </message>
    <message>
        <source>Peak window</source>
        <translation>峰值窗口</translation>
    </message>
    <message>
        <source>Liquidus (℃)</source>
        <translation>液相线 (℃)</translation>
    </message>
    <message>
        <source>Soak low (℃)</source>
        <translation>恒温下限 (℃)</translation>
    </message>
    <message>
        <source>Soak high (℃)</source>
        <translation>恒温上限 (℃)</translation>
    </message>
    <message>
        <source>Slope window (s)</source>
        <translation>斜率窗口 (秒)</translation>
    </message>
    <message>
        <source>(no norm)</source>
        <translation>(无规范)</translation>
    </message>
    <message>
        <source>Set by the norm: %1</source>
        <translation>由规范设定：%1</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>Ref %1</source>
        <translation>参考 %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>, reference: %1</source>
        <translation>，参考：%1</translation>
    </message>
    <message>
        <source>Reference: %1</source>
        <translation>参考：%1</translation>
    </message>
    <message>
        <source>No reference</source>
        <translation>无参考曲线</translation>
    </message>
    <message>
        <source> · %1 has a gap</source>
        <translation> · %1 有断点</translation>
    </message>
</context>
<context>
    <name>AnalysisReport</name>
    <message>
        <source>Peak (℃)</source>
        <translation>峰值 (℃)</translation>
    </message>
    <message>
        <source>Time of peak (s)</source>
        <translation>峰值时刻 (秒)</translation>
    </message>
    <message>
        <source>Time to peak (s)</source>
        <translation>到达峰值用时 (秒)</translation>
    </message>
    <message>
        <source>Time above liquidus (s)</source>
        <translation>液相线以上时间 (秒)</translation>
    </message>
    <message>
        <source>Soak time (s)</source>
        <translation>恒温时间 (秒)</translation>
    </message>
    <message>
        <source>Max rise (℃/s)</source>
        <translation>最大升温速率 (℃/秒)</translation>
    </message>
    <message>
        <source>Max fall (℃/s)</source>
        <translation>最大降温速率 (℃/秒)</translation>
    </message>
    <message>
        <source>Peak difference (Line1 - Line2) (℃)</source>
        <translation>峰值差 (曲线1 - 曲线2) (℃)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>点数</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Thermograph is already running with these settings (PID %1)</source>
        <translation>Thermograph 已在使用这些设置运行（进程号 %1）。</translation>
    </message>
    <message>
        <source>Thermograph cannot make sure it runs only once with these settings: %1</source>
        <translation>Thermograph 无法确保这些设置只被一个程序使用：%1</translation>
    </message>
</context>
<context>
    <name>ChartAnalysisMarks</name>
    <message>
        <source>Liquidus %1℃</source>
        <translation>液相线 %1℃</translation>
    </message>
</context>
<context>
    <name>ChartCursor</name>
    <message>
        <source>Value X-Y</source>
        <translation>X-Y 值</translation>
    </message>
    <message>
        <source>Value X</source>
        <translation>X 值</translation>
    </message>
    <message>
        <source>Value Y</source>
        <translation>Y 值</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message>
        <source>Peak-Peak</source>
        <translation>峰-峰值</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>ChartView</name>
    <message>
        <source>Thermograpt   </source>
        <translation>温度曲线</translation>
    </message>
    <message>
        <source>时间(hh:mm:ss)</source>
        <translation>时间(hh:mm:ss)</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>温度(℃)</translation>
    </message>
</context>
<context>
    <name>HeaderStrip</name>
    <message>
        <source>BGA REWORK   </source>
        <translation>BGA 返修台</translation>
    </message>
    <message>
        <source>Tel 000-0000000  Fax 000-0000000</source>
        <translation>电话 000-0000000  传真 000-0000000</translation>
    </message>
    <message>
        <source>VER ：V1.1</source>
        <translation>版本：V1.1</translation>
    </message>
</context>
<context>
    <name>NormLimitsDialog</name>
    <message>
        <source>%1, %2: &apos;%3&apos; is not a number</source>
        <translation>%1，%2：“%3”不是数字</translation>
    </message>
    <message>
        <source>Limits of %1</source>
        <translation>%1 的限值</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Peak difference (℃)</source>
        <translation>峰值差 (℃)</translation>
    </message>
    <message>
        <source>Save limits</source>
        <translation>保存限值</translation>
    </message>
</context>
<context>
    <name>NormReportTable</name>
    <message>
        <source>Norm %1: %2</source>
        <translation>规范 %1：%2</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>Peak difference (℃)</source>
        <translation>峰值差 (℃)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>X-Ysetup</source>
        <translation>坐标轴设置</translation>
    </message>
    <message>
        <source>X-maximal(分)：</source>
        <translation>X轴最小值(分)：</translation>
    </message>
    <message>
        <source>X-maximal(min )：</source>
        <translation>X轴最大值(分)：</translation>
    </message>
    <message>
        <source>Y轴最小值(摄氏度)：</source>
        <translation>Y轴最小值(摄氏度)：</translation>
    </message>
    <message>
        <source>Y-maximal(celsiu)：</source>
        <translation>Y轴最大值(摄氏度)：</translation>
    </message>
    <message>
        <source>Port…</source>
        <translation>端口…</translation>
    </message>
    <message>
        <source>Language：</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Disp-Set</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>Widh：</source>
        <translation>线宽：</translation>
    </message>
    <message>
        <source>显示温度点</source>
        <translation>显示温度点</translation>
    </message>
    <message>
        <source>DispLine1</source>
        <translation>显示曲线1</translation>
    </message>
    <message>
        <source>DispLino2</source>
        <translation>显示曲线2</translation>
    </message>
    <message>
        <source>Analysis  </source>
        <translation>数据光标</translation>
    </message>
</context>
<context>
    <name>PlantStatus</name>
    <message>
        <source>Plant catalogue off: %1</source>
        <translation>工厂目录已关闭：%1</translation>
    </message>
    <message>
        <source>server unreachable</source>
        <translation>无法连接服务器</translation>
    </message>
    <message>
        <source>login refused</source>
        <translation>登录被拒绝</translation>
    </message>
    <message>
        <source>server refused</source>
        <translation>服务器拒绝</translation>
    </message>
    <message>
        <source>newer schema</source>
        <translation>数据库结构较新</translation>
    </message>
    <message>
        <source>outbox</source>
        <translation>发件箱</translation>
    </message>
    <message>
        <source>Plant catalogue: 1 run waiting</source>
        <translation>工厂目录：1 条记录待发送</translation>
    </message>
    <message>
        <source>Plant catalogue: %1 runs waiting</source>
        <translation>工厂目录：%1 条记录待发送</translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>meter</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>silent</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>other</source>
        <translation>其他设备</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Meter port</source>
        <translation>仪表端口</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Find meter</source>
        <translation>查找仪表</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Looking for the meter on %1 ports…</source>
        <translation>正在 %1 个端口上查找仪表…</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>The meter answered on %1.</source>
        <translation>仪表在 %1 上应答。</translation>
    </message>
    <message>
        <source>No meter answered.</source>
        <translation>没有仪表应答。</translation>
    </message>
    <message>
        <source>%1 ports answered like the meter: choose one.</source>
        <translation>%1 个端口像仪表一样应答：请选择一个。</translation>
    </message>
</context>
<context>
    <name>PortOffer</name>
    <message>
        <source>No meter answered on %1.</source>
        <translation>%1 上没有仪表应答。</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2.</source>
        <translation>无法打开 %1：%2。</translation>
    </message>
    <message>
        <source>Choose the meter&apos;s port now? The port dialog lists the serial ports and finds the one the meter answers on.</source>
        <translation>现在选择仪表的端口吗？端口对话框会列出串口，并找出仪表应答的那一个。</translation>
    </message>
</context>
<context>
    <name>ProfilePage</name>
    <message>
        <source>OPER</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Rapi：0.01-99.99(℃/min)</source>
        <translation>升温速率：0.01-99.99(℃/分)</translation>
    </message>
    <message>
        <source>End=-0.01</source>
        <translation>结束=-0.01</translation>
    </message>
    <message>
        <source>Step=0.00</source>
        <translation>阶跃=0.00</translation>
    </message>
    <message>
        <source>Temp：Max-SPL Min-SPH(℃)</source>
        <translation>温度：SPL 至 SPH(℃)</translation>
    </message>
    <message>
        <source>Time：0-9999(min)</source>
        <translation>时间：0-9999(分)</translation>
    </message>
    <message>
        <source>Meter To PC   (&amp;U)</source>
        <translation>读取仪表(&amp;U)</translation>
    </message>
    <message>
        <source>Data To Meter (&amp;L)</source>
        <translation>写入仪表(&amp;L)</translation>
    </message>
    <message>
        <source>Add--row(&amp;A)</source>
        <translation>添加行(&amp;A)</translation>
    </message>
    <message>
        <source>Delete row(&amp;D)</source>
        <translation>删除行(&amp;D)</translation>
    </message>
</context>
<context>
    <name>ProfileTransfer</name>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s largest rate</source>
        <translation>%1：%2 将按 %3 发送，这是仪表的最大速率</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the end mark</source>
        <translation>%1：%2 将按 %3 发送，即结束标记</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s hundredths</source>
        <translation>%1：%2 将按 %3 发送，仪表只取两位小数</translation>
    </message>
    <message>
        <source>%1 %2 will be sent as %3, the meter&apos;s four digits</source>
        <translation>%1：%2 将按 %3 发送，仪表只取四位数字</translation>
    </message>
    <message>
        <source>%1 (blank) will be sent as %2, the end mark: the profile ends before segment %3</source>
        <translation>%1（空白）将按 %2 发送，即结束标记：曲线在第 %3 段之前结束</translation>
    </message>
    <message>
        <source>%1 (blank) will be sent as %2</source>
        <translation>%1（空白）将按 %2 发送</translation>
    </message>
</context>
<context>
    <name>RunInfoDialog</name>
    <message>
        <source>Run information: %1</source>
        <translation>记录信息：%1</translation>
    </message>
</context>
<context>
    <name>RunInfoFields</name>
    <message>
        <source>Next run</source>
        <translation>下一次记录</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Board / S/N</source>
        <translation>电路板 / 序列号</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>工单</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>%1   |   Run %2   |   File %3   |   Profile %4</source>
        <translation>%1   |   运行 %2   |   文件 %3   |   曲线设定 %4</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File %3</source>
        <translation>%1   |   运行 %2   |   文件 %3</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File (not saved)   |   Profile %3</source>
        <translation>%1   |   运行 %2   |   文件（未保存）   |   曲线设定 %3</translation>
    </message>
    <message>
        <source>%1   |   Run %2   |   File (not saved)</source>
        <translation>%1   |   运行 %2   |   文件（未保存）</translation>
    </message>
    <message>
        <source>Profile %1</source>
        <translation>曲线设定 %1</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>段</translation>
    </message>
    <message>
        <source>Rate (℃/min)</source>
        <translation>速率 (℃/分)</translation>
    </message>
    <message>
        <source>Level (℃)</source>
        <translation>温度 (℃)</translation>
    </message>
    <message>
        <source>Time (min)</source>
        <translation>时间 (分)</translation>
    </message>
    <message>
        <source>Analysis: Liquidus %1 ℃, soak %2 to %3 ℃, slope window %4 s</source>
        <translation>分析：液相线 %1 ℃，恒温 %2 至 %3 ℃，斜率窗口 %4 秒</translation>
    </message>
    <message>
        <source>Peak difference (Line1 - Line2) (℃): %1</source>
        <translation>峰值差 (曲线1 - 曲线2) (℃)：%1</translation>
    </message>
</context>
<context>
    <name>RunReportPdf</name>
    <message>
        <source>Temperature (℃)</source>
        <translation>温度 (℃)</translation>
    </message>
</context>
<context>
    <name>RunStatus</name>
    <message>
        <source>Recording %1</source>
        <translation>记录中 %1</translation>
    </message>
    <message>
        <source>Meter finished — recording the last %1 s</source>
        <translation>仪表已结束 — 正在记录最后 %1 秒</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Not connected: %1</source>
        <translation>未连接：%1</translation>
    </message>
    <message>
        <source>Not connected: %1: %2</source>
        <translation>未连接：%1：%2</translation>
    </message>
    <message>
        <source>Connected: %1</source>
        <translation>已连接：%1</translation>
    </message>
    <message>
        <source>Port open: %1, the meter does not answer</source>
        <translation>端口已打开：%1，仪表无应答</translation>
    </message>
    <message>
        <source>Port open: %1, no answer from the meter yet</source>
        <translation>端口已打开：%1，仪表尚未应答</translation>
    </message>
    <message>
        <source>unsaved recording</source>
        <translation>未保存的记录</translation>
    </message>
    <message>
        <source>Archive behind by %1 s: %2</source>
        <translation>存档落后 %1 秒：%2</translation>
    </message>
    <message>
        <source>Archive stopped: %1</source>
        <translation>存档已停止：%1</translation>
    </message>
    <message>
        <source>Archive caught up: %1</source>
        <translation>存档已追上：%1</translation>
    </message>
    <message>
        <source>Archive: %1</source>
        <translation>存档：%1</translation>
    </message>
    <message>
        <source>Recovered the interrupted run %1</source>
        <translation>已修复中断的记录 %1</translation>
    </message>
    <message>
        <source>Recovered the interrupted runs %1</source>
        <translation>已修复中断的记录 %1</translation>
    </message>
    <message>
        <source>The meter&apos;s port %1 was lost (%2). The recording goes on with a gap; Thermograph reconnects as soon as the port is back.</source>
        <translation>仪表端口 %1 已断开（%2）。记录继续进行，中间留有空缺；端口恢复后 Thermograph 立即重新连接。</translation>
    </message>
    <message>
        <source>The meter&apos;s port %1 was lost (%2). Thermograph reconnects as soon as the port is back.</source>
        <translation>仪表端口 %1 已断开（%2）。端口恢复后 Thermograph 立即重新连接。</translation>
    </message>
</context>
<context>
    <name>RunTrendWindow</name>
    <message>
        <source>Trend</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Line 1</source>
        <translation>曲线1</translation>
    </message>
    <message>
        <source>Line 2</source>
        <translation>曲线2</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <source>Export the trend</source>
        <translation>导出趋势图</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG picture (*.svg)</source>
        <translation>PNG 图片 (*.png);;SVG 图片 (*.svg)</translation>
    </message>
</context>
<context>
    <name>RunsPage</name>
    <message>
        <source>any</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Search board, operator, job, note</source>
        <translation>搜索电路板、操作员、工单、备注</translation>
    </message>
    <message>
        <source>Runs from this day on</source>
        <translation>从这一天起的记录</translation>
    </message>
    <message>
        <source>Runs up to this day</source>
        <translation>到这一天为止的记录</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>曲线设定</translation>
    </message>
    <message>
        <source>any verdict</source>
        <translation>全部结论</translation>
    </message>
    <message>
        <source>pass</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>不完整</translation>
    </message>
    <message>
        <source>Use as reference</source>
        <translation>用作参考</translation>
    </message>
    <message>
        <source>Report…</source>
        <translation>报告…</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>Edit info…</source>
        <translation>编辑信息…</translation>
    </message>
    <message>
        <source>Trend…</source>
        <translation>趋势…</translation>
    </message>
    <message>
        <source>Add folder…</source>
        <translation>添加文件夹…</translation>
    </message>
    <message>
        <source>Plant</source>
        <translation>全厂</translation>
    </message>
    <message>
        <source>List the runs of every station in the plant catalogue</source>
        <translation>列出全厂目录中每个工位的记录</translation>
    </message>
    <message>
        <source>Only this station&apos;s runs</source>
        <translation>只看本工位的记录</translation>
    </message>
</context>
<context>
    <name>RunsTableModel</name>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>曲线设定</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>电路板</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>工单</translation>
    </message>
    <message>
        <source>Peak 1</source>
        <translation>峰值1</translation>
    </message>
    <message>
        <source>Peak 2</source>
        <translation>峰值2</translation>
    </message>
    <message>
        <source>TAL 1</source>
        <translation>液相线以上1</translation>
    </message>
    <message>
        <source>TAL 2</source>
        <translation>液相线以上2</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
    <message>
        <source>Window index</source>
        <translation>窗口指数</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>工位</translation>
    </message>
</context>
<context>
    <name>RunsView</name>
    <message>
        <source>Add folder to the catalogue</source>
        <translation>把文件夹添加到目录</translation>
    </message>
    <message>
        <source>every station</source>
        <translation>所有工位</translation>
    </message>
</context>
<context>
    <name>SaveFormat</name>
    <message>
        <source>曲线文件 (*.Ps)</source>
        <translation>曲线文件 (*.Ps)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV 表格 (*.csv)</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
    <message>
        <source>SVG image (*.svg)</source>
        <translation>SVG 图片 (*.svg)</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>PDF 报告 (*.pdf)</translation>
    </message>
</context>
<context>
    <name>SidePanel</name>
    <message>
        <source>Line</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>  Open  (&amp;O)</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>  Save  (&amp;S)</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Print   (&amp;P)</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>打印报告</translation>
    </message>
    <message>
        <source>操作说明(&amp;H)</source>
        <translation>操作说明(&amp;H)</translation>
    </message>
    <message>
        <source>Curr-Temp (℃)</source>
        <translation>当前温度 (℃)</translation>
    </message>
    <message>
        <source>Line1 </source>
        <translation>曲线1</translation>
    </message>
    <message>
        <source>Line2 </source>
        <translation>曲线2</translation>
    </message>
    <message>
        <source>Run /Stop(&amp;R)</source>
        <translation>运行/停止(&amp;R)</translation>
    </message>
    <message>
        <source>  Exit  </source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Options-</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>M-setup </source>
        <translation>曲线设定</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>温度曲线记录系统</source>
        <translation>温度曲线记录系统</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Your want to delete data </source>
        <translation>删除这一行吗？</translation>
    </message>
    <message>
        <source>Your want writer data to meter </source>
        <translation>把这条曲线写入仪表吗？</translation>
    </message>
    <message>
        <source>Sent otherwise than the table shows:</source>
        <translation>以下单元格发送给仪表的值与表中所示不同：</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Meter not start ，Communictat or device be wrong </source>
        <translation>仪表没有启动：请检查电缆和端口。</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>不保存并关闭</translation>
    </message>
    <message>
        <source>程序不能打开Com1通讯端口，可能该串口正被其它程序使用！</source>
        <translation>程序不能打开 COM1 通讯端口，可能该串口正被其它程序使用！</translation>
    </message>
    <message>
        <source>Com1通讯端口打开失败!</source>
        <translation>COM1 通讯端口打开失败！</translation>
    </message>
    <message>
        <source>New norm</source>
        <translation>新建规范</translation>
    </message>
    <message>
        <source>Copy of the preset:</source>
        <translation>复制预设：</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Save the run&apos;s report</source>
        <translation>保存这次记录的报告</translation>
    </message>
    <message>
        <source>PDF report (*.pdf)</source>
        <translation>PDF 报告 (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TransferReport</name>
    <message>
        <source>The profile of row %1 sent to the meter: %2 segment</source>
        <translation>第 %1 行的曲线已发送到仪表：%2 段</translation>
    </message>
    <message>
        <source>The profile of row %1 sent to the meter: %2 segments</source>
        <translation>第 %1 行的曲线已发送到仪表：%2 段</translation>
    </message>
    <message>
        <source>Profile &apos;%1&apos; sent to the meter: %2 segment</source>
        <translation>曲线“%1”已发送到仪表：%2 段</translation>
    </message>
    <message>
        <source>Profile &apos;%1&apos; sent to the meter: %2 segments</source>
        <translation>曲线“%1”已发送到仪表：%2 段</translation>
    </message>
    <message>
        <source>Read the meter&apos;s profile into row %1</source>
        <translation>已把仪表的曲线读入第 %1 行</translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Run (in time order)</source>
        <translation>记录（按时间顺序）</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>Mean ± 3σ</source>
        <translation>平均值 ± 3σ</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>限值</translation>
    </message>
</context>
<context>
    <name>Verdict</name>
    <message>
        <source>PASS</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>INCOMPLETE</source>
        <translation>不完整</translation>
    </message>
    <message>
        <source>window index %1 %</source>
        <translation>窗口指数 %1 %</translation>
    </message>
    <message>
        <source>no window index</source>
        <translation>无窗口指数</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
</TS>

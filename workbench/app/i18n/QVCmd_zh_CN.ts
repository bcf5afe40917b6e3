<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommandFileRun</name>
    <message>
        <source>   Now running line%1</source>
        <translation>   正在执行第%1行</translation>
    </message>
    <message>
        <source>Data type error in line %1, program stopped: %2</source>
        <translation>第%1行数据类型不符，命令终止:%2</translation>
    </message>
    <message>
        <source>Line %1 Command error. No such command</source>
        <translation>第%1行没有该指令,指令错误</translation>
    </message>
    <message>
        <source>Line %1 Command executing error:%2=%3</source>
        <translation>第%1行命令执行错误:%2=%3</translation>
    </message>
    <message>
        <source>Program running finished</source>
        <translation>程序全部执行完毕</translation>
    </message>
    <message>
        <source>Program stopped</source>
        <translation>已经停止执行</translation>
    </message>
</context>
<context>
    <name>DocumentManager</name>
    <message>
        <source>The file %1 cannot be saved</source>
        <translation>文件%1无法保存</translation>
    </message>
    <message>
        <source>File %1 is changed, save or not?</source>
        <translation>文件%1已经更改，是否保存？</translation>
    </message>
</context>
<context>
    <name>PanelKit</name>
    <message>
        <source>Please input correct number</source>
        <translation>请输入正确数字</translation>
    </message>
    <message>
        <source>Please input value between %1 and %2</source>
        <translation>请输入%1到%2之间的数字</translation>
    </message>
    <message>
        <source>Command executing error </source>
        <translation>命令执行错误 </translation>
    </message>
</context>
<context>
    <name>PidCapture</name>
    <message>
        <source>The capture holds %1 samples, as many as it can: capturing stops, the samples are kept</source>
        <translation>采样数据已达%1个，缓存已满：停止采样，已采样的数据保留</translation>
    </message>
    <message>
        <source>%1 samples lost</source>
        <translation>丢失%1个采样</translation>
    </message>
</context>
<context>
    <name>PidDumps</name>
    <message>
        <source>All DMA buffer are saved to file</source>
        <translation>DMA缓存完全写入文件</translation>
    </message>
    <message>
        <source>The file %1 cannot be written, the samples are kept: %2</source>
        <translation>文件%1无法写入，采样数据保留：%2</translation>
    </message>
</context>
<context>
    <name>PidJog</name>
    <message>
        <source>Error in writing PID parameters</source>
        <translation>写入PID参数错误</translation>
    </message>
</context>
<context>
    <name>PidTestMotions</name>
    <message>
        <source>Need to select signal first</source>
        <translation>请首先选择要监视的信号</translation>
    </message>
    <message>
        <source>Motion parameter contains 0 value, please input correct value</source>
        <translation>测试运动的参数中有0值，请重新输入</translation>
    </message>
    <message>
        <source>According to the current motion parameters, S will exceed the limit</source>
        <translation>根据当前运动参数，行程超限</translation>
    </message>
    <message>
        <source>With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, change the Acc/CycleTime</source>
        <translation>在你所设置的周期里，轴运行速度将超过该轴速度极限，必须重新设置加速度或周期</translation>
    </message>
    <message>
        <source>After unit converiton, Jerk can not be more than 0.25pulse/servo cycle/servo cycle</source>
        <translation>经单位换算后，加加速度不可以超过0.25pulse/servo cycle/servo cycle</translation>
    </message>
    <message>
        <source>After unit converiton, MAcc can not be more than 0.5pulse/servo cycle</source>
        <translation>经单位换算后，加速度不可以超过0.5pulse/servo cycle</translation>
    </message>
</context>
<context>
    <name>TAxisForm</name>
    <message>
        <source>Axis Control</source>
        <translation>基于轴的控制</translation>
    </message>
    <message>
        <source>Axis %1</source>
        <translation>轴%1</translation>
    </message>
    <message>
        <source>Servo Filter Para</source>
        <translation>伺服滤波器参数设置</translation>
    </message>
    <message>
        <source>Kp：</source>
        <translation>比例增益：</translation>
    </message>
    <message>
        <source>Ki：</source>
        <translation>积分增益：</translation>
    </message>
    <message>
        <source>Kd：</source>
        <translation>微分增益：</translation>
    </message>
    <message>
        <source>Kvff：</source>
        <translation>速度前馈增益：</translation>
    </message>
    <message>
        <source>Kaff：</source>
        <translation>加速度前馈增益：</translation>
    </message>
    <message>
        <source>Intergration Limit：</source>
        <translation>误差积分饱和值：</translation>
    </message>
    <message>
        <source>Motion Limit：</source>
        <translation>输出饱和值：</translation>
    </message>
    <message>
        <source>Motion Bias：</source>
        <translation>输出零点偏移值：</translation>
    </message>
    <message>
        <source>Pos Error Limit：</source>
        <translation>位置误差极限：</translation>
    </message>
    <message>
        <source>Pulse Width：</source>
        <translation>脉冲宽度：</translation>
    </message>
    <message>
        <source>Actual Position：</source>
        <translation>设置实际位置：</translation>
    </message>
    <message>
        <source>Acc Limit：</source>
        <translation>加速度极限：</translation>
    </message>
    <message>
        <source>Brk Position：</source>
        <translation>断点位置：</translation>
    </message>
    <message>
        <source>Intr Mask：</source>
        <translation>轴中断屏蔽字：</translation>
    </message>
    <message>
        <source>Position：</source>
        <translation>目标位置：</translation>
    </message>
    <message>
        <source>Velocity：</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Acceleration：</source>
        <translation>加速度：</translation>
    </message>
    <message>
        <source>Max Acc：</source>
        <translation>最大加速度：</translation>
    </message>
    <message>
        <source>Jerk：</source>
        <translation>加加速度：</translation>
    </message>
    <message>
        <source>Master Axis：</source>
        <translation>主动轴号：</translation>
    </message>
    <message>
        <source>Ratio：</source>
        <translation>电子齿轮比：</translation>
    </message>
    <message>
        <source>T-Curve</source>
        <translation>梯形曲线</translation>
    </message>
    <message>
        <source>S-Curve</source>
        <translation>S-曲线</translation>
    </message>
    <message>
        <source>Vel contouring</source>
        <translation>速度跟踪</translation>
    </message>
    <message>
        <source>G-Mode</source>
        <translation>电子齿轮</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Brk Pnt Mode</source>
        <translation>断点模式设置</translation>
    </message>
    <message>
        <source>Brk Pnt Mode Disabled</source>
        <translation>取消断点模式</translation>
    </message>
    <message>
        <source>Pos Brk Pnt Mode</source>
        <translation>正位置断点有效</translation>
    </message>
    <message>
        <source>Neg Brk Pnt Mode</source>
        <translation>负位置断点有效</translation>
    </message>
    <message>
        <source>Home Brk Mode</source>
        <translation>原点信号断点有效</translation>
    </message>
    <message>
        <source>Motion Done Brk Mode</source>
        <translation>运动到位断点有效</translation>
    </message>
    <message>
        <source>   Servo On/Off</source>
        <translation>伺服打开/伺服关闭</translation>
    </message>
    <message>
        <source>Servo On/Off</source>
        <translation>伺服打开/伺服关闭</translation>
    </message>
    <message>
        <source>Axis On/Off</source>
        <translation>轴打开/轴关闭</translation>
    </message>
    <message>
        <source>Loop Closed/Open</source>
        <translation>轴闭环/开环伺服控制</translation>
    </message>
    <message>
        <source>Auto Stop On/Off</source>
        <translation>运动出错自动停止有效</translation>
    </message>
    <message>
        <source>Auto Update On/Off</source>
        <translation>参数自动更新有效</translation>
    </message>
    <message>
        <source>Limits On/Off</source>
        <translation>当前轴的限位开关有效</translation>
    </message>
    <message>
        <source>Control Mode:</source>
        <translation>输出模式：</translation>
    </message>
    <message>
        <source>0 Servo Motor</source>
        <translation>0 伺服电机</translation>
    </message>
    <message>
        <source>1 Step Motor</source>
        <translation>1 步进电机</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>参数更新</translation>
    </message>
    <message>
        <source>Smooth Stop</source>
        <translation>平滑停止</translation>
    </message>
    <message>
        <source>Abrupt Stop</source>
        <translation>立即停止</translation>
    </message>
    <message>
        <source> Pos Syn</source>
        <translation>位置同步</translation>
    </message>
    <message>
        <source>Clear Status</source>
        <translation>清状态</translation>
    </message>
    <message>
        <source>Zero Position</source>
        <translation>位置清零</translation>
    </message>
    <message>
        <source>Driver Reset</source>
        <translation>驱动复位</translation>
    </message>
    <message>
        <source>Interrupt Axis</source>
        <translation>设中断轴</translation>
    </message>
    <message>
        <source>Get Capture</source>
        <translation>位置捕获值</translation>
    </message>
    <message>
        <source>Cmd Status</source>
        <translation>命令状态</translation>
    </message>
    <message>
        <source>Home Capt</source>
        <translation>Home捕获</translation>
    </message>
    <message>
        <source>Index Capt</source>
        <translation>Index捕获</translation>
    </message>
    <message>
        <source>Servo Output</source>
        <translation>伺服输出</translation>
    </message>
    <message>
        <source>Analog Input</source>
        <translation>模拟输入</translation>
    </message>
    <message>
        <source>Encode Vel</source>
        <translation>辅编速度</translation>
    </message>
    <message>
        <source>Encode  Pos</source>
        <translation>辅编位置</translation>
    </message>
    <message>
        <source>Prob Capture</source>
        <translation>探针捕获</translation>
    </message>
</context>
<context>
    <name>TBaseForm</name>
    <message>
        <source>Base Parameters Setting</source>
        <translation>基本参数设置等</translation>
    </message>
    <message>
        <source>Open QV</source>
        <translation>打开运控卡</translation>
    </message>
    <message>
        <source>Close QV</source>
        <translation>关闭运控卡</translation>
    </message>
    <message>
        <source>Hardware Reset</source>
        <translation>硬件复位</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>总复位</translation>
    </message>
    <message>
        <source>Parameters Setting</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Limit Sense ：</source>
        <translation>行程开关触发电平：</translation>
    </message>
    <message>
        <source>Encode Sense：</source>
        <translation>编码器方向：</translation>
    </message>
    <message>
        <source>Interrupt Time：</source>
        <translation>定时中断间隔(ST)：</translation>
    </message>
    <message>
        <source>Sample Time(us)：</source>
        <translation>伺服周期(us)：</translation>
    </message>
    <message>
        <source>Event/Time Interrupt</source>
        <translation>定时中断/事件中断</translation>
    </message>
    <message>
        <source>Controller Card</source>
        <translation>运控卡</translation>
    </message>
    <message>
        <source>Card No. select：</source>
        <translation>运控卡选择：</translation>
    </message>
    <message>
        <source>Card type select：</source>
        <translation>运控卡型号选择：</translation>
    </message>
    <message>
        <source>Address and IRQ</source>
        <translation>地址和中断</translation>
    </message>
    <message>
        <source>Base address：</source>
        <translation>运控卡通讯基地址：</translation>
    </message>
    <message>
        <source>IRQ：</source>
        <translation>运控卡中断号：</translation>
    </message>
    <message>
        <source>QV device open failed!</source>
        <translation>QV设备打开失败，请确认驱动程序和设备都已正确安装！</translation>
    </message>
    <message>
        <source>QV device close failed!</source>
        <translation>QV设备关闭失败，请确认驱动程序和设备都已正确安装！</translation>
    </message>
    <message>
        <source>QV device is now closed, to do other operations QV device must be opened again!</source>
        <translation>QV设备已经关闭，必须先打开QV设备才可以正确执行其他操作！</translation>
    </message>
</context>
<context>
    <name>TCordForm</name>
    <message>
        <source>Coordination Control</source>
        <translation>基于坐标系的控制</translation>
    </message>
    <message>
        <source>Crd Projection</source>
        <comment>group</comment>
        <translation>坐标映射</translation>
    </message>
    <message>
        <source>Crd Projection</source>
        <comment>button</comment>
        <translation>坐标映射生效</translation>
    </message>
    <message>
        <source>Axis %1</source>
        <translation>%1轴</translation>
    </message>
    <message>
        <source>*Axis X＋</source>
        <translation>*X轴＋</translation>
    </message>
    <message>
        <source>*Axis Y＋</source>
        <translation>*Y轴＋</translation>
    </message>
    <message>
        <source>*AxisZ＋</source>
        <translation>*Z轴＋</translation>
    </message>
    <message>
        <source>*Axis A＋</source>
        <translation>*A轴＋</translation>
    </message>
    <message>
        <source>When Crd Error</source>
        <translation>坐标系运动异常时</translation>
    </message>
    <message>
        <source>Auto Stop</source>
        <translation>自动停止</translation>
    </message>
    <message>
        <source>Non-Auto Stop</source>
        <translation>不自动停止</translation>
    </message>
    <message>
        <source>Interp Mode</source>
        <translation>插补方式选择</translation>
    </message>
    <message>
        <source>Line XY</source>
        <translation>XY直线</translation>
    </message>
    <message>
        <source>Line XYZ</source>
        <translation>XYZ直线</translation>
    </message>
    <message>
        <source>Line XYZA</source>
        <translation>XYZA直线</translation>
    </message>
    <message>
        <source>ARC XY(Center/Angle)</source>
        <translation>XY圆弧(圆心角度)</translation>
    </message>
    <message>
        <source>ARC YZ(Center/Angle)</source>
        <translation>YZ圆弧(圆心角度)</translation>
    </message>
    <message>
        <source>ARC ZX(Center/Angle)</source>
        <translation>ZX圆弧(圆心角度)</translation>
    </message>
    <message>
        <source>ARC XY(End/R)</source>
        <translation>XY圆弧(终点半径)</translation>
    </message>
    <message>
        <source>ARC YZ(End/R)</source>
        <translation>YZ圆弧(终点半径)</translation>
    </message>
    <message>
        <source>ARC ZX(End/R)</source>
        <translation>ZX圆弧(终点半径)</translation>
    </message>
    <message>
        <source>X End：</source>
        <translation>X终点：</translation>
    </message>
    <message>
        <source>Y End：</source>
        <translation>Y终点：</translation>
    </message>
    <message>
        <source>Z End：</source>
        <translation>Z终点：</translation>
    </message>
    <message>
        <source>a End：</source>
        <translation>a终点：</translation>
    </message>
    <message>
        <source>X Center：</source>
        <translation>X圆心：</translation>
    </message>
    <message>
        <source>Y Center：</source>
        <translation>Y圆心：</translation>
    </message>
    <message>
        <source>Z Center：</source>
        <translation>Z圆心：</translation>
    </message>
    <message>
        <source>Angle：</source>
        <translation>角度：</translation>
    </message>
    <message>
        <source>Radius：</source>
        <translation>半径：</translation>
    </message>
    <message>
        <source>Direction：</source>
        <translation>顺时针/逆时针：</translation>
    </message>
    <message>
        <source>Mixed Vel：</source>
        <translation>合成速度：</translation>
    </message>
    <message>
        <source>Mixed Acc：</source>
        <translation>合成加速度：</translation>
    </message>
    <message>
        <source>Immediate Interpolation</source>
        <translation>立即插补状态</translation>
    </message>
    <message>
        <source>Immediate interpolation</source>
        <translation>立即插补状态</translation>
    </message>
    <message>
        <source>Buffered interpolation</source>
        <translation>缓冲插补状态</translation>
    </message>
    <message>
        <source>XY Start Point</source>
        <translation>设定XY起始点</translation>
    </message>
    <message>
        <source>XYZ Start Point</source>
        <translation>设定XYZ起始点</translation>
    </message>
    <message>
        <source>XYZA Start Point</source>
        <translation>设定XYZA起始点</translation>
    </message>
    <message>
        <source>Move To Start</source>
        <translation>起始点生效</translation>
    </message>
    <message>
        <source>Add Cmd List</source>
        <translation>增加缓冲区命令</translation>
    </message>
    <message>
        <source>Start Cmd List</source>
        <translation>开始缓冲区命令</translation>
    </message>
    <message>
        <source>End Cmd List</source>
        <translation>结束缓冲区命令</translation>
    </message>
    <message>
        <source>Start Interp</source>
        <translation>开始插补</translation>
    </message>
    <message>
        <source>Start interp</source>
        <translation>开始插补</translation>
    </message>
    <message>
        <source>Interp Cfm</source>
        <translation>确认插补命令</translation>
    </message>
    <message>
        <source>Abrupt Stop</source>
        <translation>立即停止运动</translation>
    </message>
    <message>
        <source>Smooth Stop</source>
        <translation>平滑停止运动</translation>
    </message>
    <message>
        <source>Start Motion</source>
        <translation>执行缓冲区命令</translation>
    </message>
</context>
<context>
    <name>TIniForm</name>
    <message>
        <source>Parameters have been saved in to XYTable.ini</source>
        <translation>参数已经写入XYTable.ini</translation>
    </message>
    <message>
        <source>Parameters are sent OK, the XYTable control dialog needs reopen</source>
        <translation>所有参数成功发送，需要重新打开XY平台控制窗口</translation>
    </message>
</context>
<context>
    <name>TTableForm</name>
    <message>
        <source>QV720 Card Parameter Setting</source>
        <translation>控制卡参数设置</translation>
    </message>
    <message>
        <source>Limit switch triggered while running G code file</source>
        <translation>G代码文件执行时行程开关触发</translation>
    </message>
    <message>
        <source>Homing found no limit switch: the axis ran its whole travel</source>
        <translation>回零未找到行程开关：轴已走完全部行程</translation>
    </message>
    <message>
        <source>G code file running finished</source>
        <translation>G代码文件执行完毕</translation>
    </message>
    <message>
        <source>To run the G code file, the current document must be saved</source>
        <translation>必须首先保存当前文档，才可以执行</translation>
    </message>
    <message>
        <source>Current Segment Finished</source>
        <translation>当前段运行完成</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>无法写入%1：%2</translation>
    </message>
</context>
<context>
    <name>TableTexts</name>
    <message>
        <source>QV device open failed!</source>
        <translation>QV设备打开失败，请确认驱动程序和设备都已正确安装！</translation>
    </message>
    <message>
        <source>QV command executing error!</source>
        <translation>QV指令执行错误！</translation>
    </message>
</context>
<context>
    <name>TInputDlgForm</name>
    <message>
        <source>Please Input：</source>
        <translation>请输入：</translation>
    </message>
    <message>
        <source>Input for servo out</source>
        <translation>伺服输出值输入</translation>
    </message>
</context>
<context>
    <name>TIoForm</name>
    <message>
        <source>I/O control</source>
        <translation>输入输出控制</translation>
    </message>
    <message>
        <source>Output Status (1--high，0--low)：</source>
        <translation>输出状态(1为高电平，0为低电平)：</translation>
    </message>
    <message>
        <source>Bit %1</source>
        <translation>第%1位</translation>
    </message>
    <message>
        <source>Input Status(Red---1，high；Gray---0，low)：</source>
        <translation>输入状态(红色为1，高电平；灰色为0，低电平)：</translation>
    </message>
    <message>
        <source>Bit：</source>
        <translation>位：</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>The XY Table Control Window must be closed first</source>
        <translation>必须先关闭XY平台控制窗口</translation>
    </message>
    <message>
        <source>The current card type is not QV720-R1, PID tuning is only applicable on QV720-R1 card</source>
        <translation>当前卡型不是QV720-R1,只有QV720-R1控制卡才可以进行PID调节</translation>
    </message>
    <message>
        <source>QV Device open failed(ISA)</source>
        <translation>QV设备打开失败(ISA)</translation>
    </message>
    <message>
        <source>Currently there is(are) axis(axes) in servo alarm, clear it(them), or axis(axes) will not run</source>
        <translation>当前有轴伺服报警，必须消除，轴才可以运动</translation>
    </message>
    <message>
        <source>Currently there is(are) axis limit(s) triggered, clear it(them) or axis(axes) will not run</source>
        <translation>当前有轴限位开关触发，必须消除，轴才可以运动</translation>
    </message>
    <message>
        <source>Intr counter:0</source>
        <translation>中断计数器:0</translation>
    </message>
    <message>
        <source>Intr status:0</source>
        <translation>中断状态:0</translation>
    </message>
</context>
<context>
    <name>TOptionForm</name>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>When Start</source>
        <translation>启动设置</translation>
    </message>
    <message>
        <source>No Control Dialog Open</source>
        <translation>不打开任何控制窗口</translation>
    </message>
    <message>
        <source>Open Axis Control Dialog</source>
        <translation>打开轴控制窗口</translation>
    </message>
    <message>
        <source>Open Crd Control Dialog</source>
        <translation>打开坐标系控制窗口</translation>
    </message>
    <message>
        <source>Open I/O Control Dialog</source>
        <translation>打开IO控制窗口</translation>
    </message>
    <message>
        <source>Open XY Table  Dialog</source>
        <translation>打开XY平台控制窗口</translation>
    </message>
    <message>
        <source>Create A New File</source>
        <translation>生成一个新文档</translation>
    </message>
    <message>
        <source>Interpeter Select</source>
        <translation>解释器选择</translation>
    </message>
    <message>
        <source>QV Command</source>
        <translation>QV 指令解释器</translation>
    </message>
    <message>
        <source>G Code </source>
        <translation>G Code 解释器</translation>
    </message>
</context>
<context>
    <name>TPIDForm</name>
    <message>
        <source>Axis on failed</source>
        <translation>电机开启失败</translation>
    </message>
</context>
<context>
    <name>TStatusFrm</name>
    <message>
        <source>Axis Status</source>
        <translation>轴系状态</translation>
    </message>
    <message>
        <source>Crd Status</source>
        <translation>坐标系状态</translation>
    </message>
    <message>
        <source>Motion Done</source>
        <translation>运动完成</translation>
    </message>
    <message>
        <source>Servo Alarm</source>
        <translation>伺服报警</translation>
    </message>
    <message>
        <source>Brk Pnt Reached</source>
        <translation>断点到</translation>
    </message>
    <message>
        <source>Pos Captured</source>
        <translation>位置捕获到</translation>
    </message>
    <message>
        <source>Motion Error</source>
        <translation>运动错误</translation>
    </message>
    <message>
        <source>Pos Lmt Trig</source>
        <translation>正限位动作</translation>
    </message>
    <message>
        <source>Neg Lmt Trig</source>
        <translation>负限位动作</translation>
    </message>
    <message>
        <source>Host Cmd Err</source>
        <translation>主机命令出错</translation>
    </message>
    <message>
        <source>Loop Closed</source>
        <translation>闭环控制</translation>
    </message>
    <message>
        <source>Axis On</source>
        <translation>轴开启</translation>
    </message>
    <message>
        <source>Axis In Motion</source>
        <translation>轴在运动</translation>
    </message>
    <message>
        <source>Lmt Enabled</source>
        <translation>限位开关有效</translation>
    </message>
    <message>
        <source>T Curve</source>
        <translation>T形曲线模式</translation>
    </message>
    <message>
        <source>S Curve</source>
        <translation>S形曲线模式</translation>
    </message>
    <message>
        <source>Vel Contouring</source>
        <translation>速度跟踪模式</translation>
    </message>
    <message>
        <source>G Mode</source>
        <translation>电子齿轮模式</translation>
    </message>
    <message>
        <source>Crd Mode</source>
        <translation>坐标运动模式</translation>
    </message>
    <message>
        <source>Home Capture</source>
        <translation>Home捕捉</translation>
    </message>
    <message>
        <source>Index Capture</source>
        <translation>Index捕捉</translation>
    </message>
    <message>
        <source> %1</source>
        <translation>%1轴</translation>
    </message>
    <message>
        <source>Axis Position</source>
        <translation>轴当前位置</translation>
    </message>
    <message>
        <source>Axis 1：</source>
        <translation>1轴：</translation>
    </message>
    <message>
        <source>Axis 2:</source>
        <translation>2轴：</translation>
    </message>
    <message>
        <source>Axis 3：</source>
        <translation>3轴：</translation>
    </message>
    <message>
        <source>Axis 4：</source>
        <translation>4轴：</translation>
    </message>
    <message>
        <source>All Motion done or no cmd</source>
        <translation>所有运动完成/无插补指令</translation>
    </message>
    <message>
        <source>Interp input finish</source>
        <translation>缓冲区插补指令编程结束</translation>
    </message>
    <message>
        <source>Sample time too small</source>
        <translation>伺服周期过小</translation>
    </message>
    <message>
        <source>Crd command error</source>
        <translation>面向坐标系的指令错误</translation>
    </message>
    <message>
        <source>Single segment finished</source>
        <translation>单段轨迹运动完成</translation>
    </message>
    <message>
        <source>Max acc exceeded</source>
        <translation>加速度超限报警</translation>
    </message>
    <message>
        <source>Auto stop enabled</source>
        <translation>异常时自动停允许</translation>
    </message>
    <message>
        <source>Immediately Interp mode</source>
        <translation>立即插补状态</translation>
    </message>
    <message>
        <source>No crd projections CMD</source>
        <translation>当前无映射坐标系命令</translation>
    </message>
    <message>
        <source>Axis error</source>
        <translation>相关电机轴异常错误</translation>
    </message>
    <message>
        <source>Crd Motion error</source>
        <translation>坐标系运动异常错误</translation>
    </message>
    <message>
        <source>Crd Position</source>
        <translation>坐标系当前位置</translation>
    </message>
    <message>
        <source>Axis X：</source>
        <translation>X轴：</translation>
    </message>
    <message>
        <source>Axis Y：</source>
        <translation>Y轴：</translation>
    </message>
    <message>
        <source>Axis Z：</source>
        <translation>Z轴：</translation>
    </message>
    <message>
        <source>Axis A：</source>
        <translation>A轴：</translation>
    </message>
    <message>
        <source>Loop closed</source>
        <translation>闭环控制</translation>
    </message>
    <message>
        <source>Loop Closed</source>
        <comment>step/direction card</comment>
        <translation>控制允许</translation>
    </message>
    <message>
        <source>Intr stauts:</source>
        <translation>中断状态:</translation>
    </message>
    <message>
        <source>Intr counter</source>
        <translation>中断计数器:</translation>
    </message>
</context>
</TS>

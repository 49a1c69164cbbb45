import QtQuick
import Lumex

// The testers' overlay, over everything else in the window. The sections stand in a column at the left, as wide as
// the split slider says; the console takes the rest, its newest lines at the bottom. While it shows it takes every
// press. The resolution slider zooms the whole panel about its top left corner, which still fills the window.
Item {
    id: layer
    anchors.fill: parent

    Script {
        type: "TesterOverlayView"
        fields: ({ panel: panel, background: background, appHeader: header, closeButton: closeButton,
                   consolePosSlider: split, screenScaleSlider: resolution, toolbarPanel: toolbar,
                   toolbarContent: sections, outputPanel: output, lines: lines, autoScrollToggle: autoScroll,
                   moreButton: more, clearButton: clear, statusBar: status, fpsGraph: fpsGraph,
                   fpsPicture: fpsPicture, fpsStats1: fpsStats1, fpsStats2: fpsStats2, linesTouch: linesTouch })
    }

    Group {
        id: panel
        objectName: "TesterGUI"
        blocksInput: true
        property real zoom: 1
        transformOrigin: Item.TopLeft
        scale: zoom
        width: layer.width / zoom
        height: layer.height / zoom

        Rectangle {
            id: background
            objectName: "background"
            anchors.fill: parent
            color: "#b3242424"
        }

        Item {
            id: topBar
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 8
            height: 64

            Label {
                id: header
                objectName: "appHeader"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(420, parent.width * 0.25)
                color: Theme.testerText
                font.pixelSize: Theme.testerLineSize
                fontSizeMode: Text.FixedSize
                wrapMode: Text.NoWrap
                maximumLineCount: 2
            }
            Label {
                id: splitLabel
                anchors.left: header.right
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Split"
                color: Theme.testerDim
                font.pixelSize: Theme.testerLineSize
                fontSizeMode: Text.FixedSize
            }
            Slider {
                id: split
                objectName: "ConsolePosSlider"
                anchors.left: splitLabel.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(420, Math.max(120, (parent.width - header.width - closeButton.width - 220) / 2))
                height: 44
                from: 20
                to: 80
                value: 34
            }
            Label {
                id: resolutionLabel
                anchors.left: split.right
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "DPI"
                color: Theme.testerDim
                font.pixelSize: Theme.testerLineSize
                fontSizeMode: Text.FixedSize
            }
            Slider {
                id: resolution
                objectName: "ScreenScaleSlider"
                anchors.left: resolutionLabel.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: split.width
                height: 44
                from: 60
                to: 300
                value: 160
            }
            Button {
                id: closeButton
                objectName: "CloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 140
                height: 56
                text: "Close"
                colour: Theme.stop
                caption.font.pixelSize: Theme.testerTextSize
                caption.minimumPixelSize: 14
            }
        }

        // The sections' own backing, so that they read over any map.
        Rectangle {
            anchors.fill: toolbar
            anchors.margins: -4
            color: Theme.testerConsole
        }

        ScrollView {
            id: toolbar
            objectName: "ToolbarPanel"
            property real share: 0.34
            anchors.top: topBar.bottom
            anchors.topMargin: 8
            anchors.bottom: statusRow.top
            anchors.left: parent.left
            anchors.leftMargin: 8
            width: (parent.width - 24) * share
            contentWidth: width
            contentHeight: sections.height
            flickableDirection: Flickable.VerticalFlick

            Column {
                id: sections
                objectName: "Sections"
                width: toolbar.width
                spacing: 8
            }
        }

        Item {
            id: output
            objectName: "OutputPanel"
            property bool framed: false
            anchors.top: topBar.bottom
            anchors.topMargin: 8
            anchors.bottom: statusRow.top
            anchors.left: toolbar.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8

            Rectangle {
                anchors.fill: parent
                color: Theme.testerConsole
                border.width: output.framed ? 2 : 0
                border.color: Theme.testerFrame
            }
            Item {
                id: consoleTop
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                height: 48
                clip: true

                Label {
                    anchors.right: autoScroll.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Auto Scroll"
                    visible: autoScroll.visible
                    wrapMode: Text.NoWrap
                    color: Theme.testerDim
                    font.pixelSize: Theme.testerLineSize
                    fontSizeMode: Text.FixedSize
                }
                Toggle {
                    id: autoScroll
                    objectName: "AutoScroll"
                    anchors.right: more.left
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    height: 38
                    checked: true
                    opacity: 0.7
                }
                Button {
                    id: more
                    objectName: "ConsoleMore"
                    anchors.right: clear.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 100
                    height: 44
                    text: "More"
                    colour: Theme.testerButton
                    caption.font.pixelSize: Theme.testerLineSize
                    caption.minimumPixelSize: 12
                }
                Button {
                    id: clear
                    objectName: "ConsoleClear"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 100
                    height: 44
                    text: "Clear"
                    colour: Theme.testerButton
                    caption.font.pixelSize: Theme.testerLineSize
                    caption.minimumPixelSize: 12
                }
            }
            Column {
                id: lines
                objectName: "Lines"
                anchors.top: consoleTop.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 6
                clip: true
            }
            // Dragging the lines down shows older ones; auto scroll brings the newest back.
            TouchArea {
                id: linesTouch
                objectName: "LinesTouch"
                anchors.fill: lines
            }
        }

        Item {
            id: statusRow
            objectName: "statusBar"
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 8
            height: 36

            Label {
                id: status
                objectName: "StatusLine"
                anchors.fill: parent
                color: Theme.testerText
                font.pixelSize: Theme.testerTextSize
                fontSizeMode: Text.FixedSize
                wrapMode: Text.NoWrap
            }
        }
    }

    // The frame-rate graph, over the game whether or not the panel shows; code places it and sets its pixels.
    Item {
        id: fpsGraph
        objectName: "FpsGraph"
        visible: false

        Image {
            id: fpsPicture
            objectName: "FpsPicture"
            anchors.fill: parent
            smooth: false
            cache: false
            fillMode: Image.Stretch
        }
        Label {
            id: fpsStats1
            objectName: "FpsStats1"
            x: 5
            y: 5
            width: parent.width - 10
            height: 25
            color: Theme.testerText
            font.pixelSize: 20
            font.weight: Font.Normal
            fontSizeMode: Text.FixedSize
            wrapMode: Text.NoWrap
        }
        Label {
            id: fpsStats2
            objectName: "FpsStats2"
            x: 5
            y: 28
            width: parent.width - 10
            height: 25
            color: Theme.testerText
            font.pixelSize: 20
            font.weight: Font.Normal
            fontSizeMode: Text.FixedSize
            wrapMode: Text.NoWrap
        }
    }
}

import QtQuick

// The soft shadow on the ground where a pin stands, centred on the pin's tip.
Rectangle {
    objectName: "PinShadow"
    width: 60
    height: 18
    x: -width / 2
    y: -height / 2
    radius: height / 2
    color: "#000000"
    opacity: 0.22
}

#!/usr/bin/python3
"""Reads a .vtu file with meshio and prints what it holds as JSON: points,
cell blocks, point and cell data (values and numpy type) and the units
(UNITS_LABEL information keys) of the arrays.

meshio knows no String arrays: their bytes are read as UInt8 and split at the
zero bytes here, one text per cell."""
import json
import sys
import xml.etree.ElementTree as ET

import numpy as np
import meshio
from meshio.vtu import _vtu

_vtu.vtu_to_numpy_type.setdefault("String", np.dtype(np.uint8))
_read_data = _vtu.VtuReader.read_data


def _read_data_with_strings(self, c):
    data = _read_data(self, c)
    if c.attrib.get("type") == "String":
        texts = bytes(data.astype(np.uint8)).split(b"\0")[:-1]
        data = np.array([t.decode("utf-8") for t in texts], dtype=object)
    return data


_vtu.VtuReader.read_data = _read_data_with_strings


def values(array):
    if array.dtype == object:
        return [str(v) for v in array.ravel()]
    return [None if (isinstance(v, float) and v != v) else v for v in array.ravel().tolist()]


def units(filename):
    # The header only: the appended data is raw bytes.
    with open(filename, "rb") as f:
        raw = f.read()
    start = raw.find(b"<AppendedData")
    header = raw[:start].decode("utf-8") + "</VTKFile>"
    root = ET.fromstring(header)
    found = {}
    for array in root.iter("DataArray"):
        for key in array.iter("InformationKey"):
            if key.get("name") == "UNITS_LABEL":
                found[array.get("Name")] = key.text or ""
    return found


def main():
    filename = sys.argv[1]
    mesh = meshio.read(filename, file_format="vtu")
    out = {
        "points": values(mesh.points),
        "cells": [{"type": block.type, "data": values(block.data)} for block in mesh.cells],
        "point_data": {k: {"dtype": str(v.dtype), "shape": list(v.shape), "values": values(v)}
                       for k, v in mesh.point_data.items()},
        "cell_data": {k: [{"dtype": str(b.dtype), "shape": list(b.shape), "values": values(b)} for b in v]
                      for k, v in mesh.cell_data.items()},
        "units": units(filename),
    }
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()

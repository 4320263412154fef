CFLAGS       = 

LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm 

CC           =	cc 

LINKER       =	cc 

OBJS         =	app.o

PROGRAM      = app

all:           $(PROGRAM)

$(PROGRAM):    $(OBJS)
				$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)

clean:;        @rm -f $(OBJS) $(PROGRAM)
